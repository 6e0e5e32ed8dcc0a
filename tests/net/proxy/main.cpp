// grombolt-udp-proxy: a bad network between room clients and a room server on this machine, for
// trying the service over delay, jitter, loss and reordering by hand.
#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>

#include "UdpFaultProxy.h"

int main(int argc, char** argv) {
  CLI::App cli{"A UDP proxy to a local server that delays, jitters, drops and reorders datagrams"};
  // Left at 0, listen asks for a free port, and `capture_default_str` puts that default into the
  // help text. The server's port has no usable default, so it is required.
  std::uint16_t listen = 0, server = 0;
  grombolt::net::test::Faults faults;
  int delay = 0, jitter = 0;
  cli.add_option("--listen", listen, "The port clients send to (0: any free one)")->capture_default_str();
  cli.add_option("--server", server, "The server's port on 127.0.0.1")->required();
  cli.add_option("--delay", delay, "Milliseconds each datagram is held")->check(CLI::NonNegativeNumber);
  cli.add_option("--jitter", jitter, "Up to this many milliseconds more or less")->check(CLI::NonNegativeNumber);
  cli.add_option("--loss", faults.loss, "The share of datagrams dropped")->check(CLI::Range(0.0, 1.0));
  cli.add_option("--reorder", faults.reorder, "The share held back past later ones")->check(CLI::Range(0.0, 1.0));
  cli.add_option("--seed", faults.seed, "The seed of the faults")->capture_default_str();
  // On bad input or `--help` this macro returns from main with the parser's exit code, so the
  // lines below only see values that passed the checks above.
  CLI11_PARSE(cli, argc, argv);
  // The options are read as whole numbers and turned into durations here, after parsing: `--delay
  // 50` becomes 50 ms. The proxy is given the faults below, so they have to be complete by then.
  faults.delay = std::chrono::milliseconds(delay);
  faults.jitter = std::chrono::milliseconds(jitter);

  grombolt::net::test::UdpFaultProxy proxy(server, faults);
  std::string error;
  if (!proxy.Start(listen, error)) {
    std::cerr << "grombolt-udp-proxy: " << error << std::endl;
    return 1;
  }
  // The port is asked of the proxy, not taken from `listen`, which is still 0 when a free port was
  // requested.
  std::cout << "grombolt-udp-proxy listening on 127.0.0.1:" << proxy.port() << std::endl;
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  int signal = 0;
  sigwait(&stop, &signal);
  const grombolt::net::test::ProxyCounts counts = proxy.counts();
  std::cout << "forwarded " << counts.forwarded << ", dropped " << counts.dropped << std::endl;
}

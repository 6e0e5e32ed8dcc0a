// The room server under load: N simulated clients in rooms of two, each streaming one view at
// 30 Hz and sending one call a second, against grombolt-rooms and, for comparison, against plain
// ENet hosts that only pass packets on. Reports the server's CPU share, memory, relay latency,
// dropped messages and relayed throughput for each N. Run it by hand: build/bench/rooms_load.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "rooms_load_echo.h"
#include "rooms_load_swarm.h"
#include "rooms_load_usage.h"

namespace {

using namespace grombolt::bench;
using grombolt::rooms::test::ChildProcess;
using std::chrono::milliseconds;

// One row of the table: CPU share and dropped streams in percent, latencies in milliseconds,
// dropped calls as a count.
struct Result {
  int ready = 0;
  double cpuShare = 0, rss = 0, relayedPerSecond = 0, p50 = 0, p99 = 0, droppedStreams = 0;
  std::uint64_t droppedCalls = 0;
};

// Takes microseconds and returns milliseconds, or 0 without samples. The index is rounded down: of
// 5 samples, 0.99 gives 3.96 and so the fourth smallest. The samples are partly reordered, which
// does not disturb a later call on the same vector.
double Percentile(std::vector<std::uint32_t>& samples, double fraction) {
  if (samples.empty()) return 0;
  auto at = samples.begin() + static_cast<long>(fraction * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), at, samples.end());
  return *at / 1000.0;
}

// Splits a comma-separated list, so "4000,4001" gives two ports. Text that does not start with a
// number makes std::stoi throw.
std::vector<std::uint16_t> Ports(const std::string& text) {
  std::vector<std::uint16_t> ports;
  std::istringstream list(text);
  for (std::string port; std::getline(list, port, ',');) ports.push_back(static_cast<std::uint16_t>(std::stoi(port)));
  return ports;
}

// Puts one load on the server process `pid` and measures it over `seconds`. Clients get up to 60 s
// to become ready. If some do not, the run goes on without them, and the ready column shows how
// many took part.
Result Run(pid_t pid, SwarmSettings settings, double seconds) {
  LoadSwarm swarm(settings);
  swarm.Start();
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
       swarm.ready() < settings.clients && std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(milliseconds(50));
  Result result;
  result.ready = swarm.ready();
  std::this_thread::sleep_for(milliseconds(1000));  // a second of steady traffic before counting
  swarm.StartMeasuring();
  ProcessUsage before = ProcessUsage::Of(pid);
  auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  ProcessUsage after = ProcessUsage::Of(pid);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Sending stops before the totals are taken, since messages still on their way would otherwise
  // count as lost.
  swarm.StopSending();
  std::this_thread::sleep_for(milliseconds(500));  // what is under way arrives
  SwarmTotals totals = swarm.Finish();

  // 100 means one core busy throughout: 15 CPU seconds over 10 s of wall time give 150.
  result.cpuShare = 100 * (after.cpuSeconds - before.cpuSeconds) / wall;
  result.rss = after.rssMegabytes;
  result.relayedPerSecond = static_cast<double>(totals.streamsReceived + totals.callsReceived) / wall;
  result.p50 = Percentile(totals.latencyMicros, 0.5);
  result.p99 = Percentile(totals.latencyMicros, 0.99);
  // Guards the division when nothing was sent. 200 sent and 198 received give 1%, and more
  // received than sent is held at 0.
  if (totals.streamsSent)
    result.droppedStreams =
        std::max(0.0, 100.0 * (1.0 - static_cast<double>(totals.streamsReceived) / static_cast<double>(totals.streamsSent)));
  // The counts are unsigned, so they are compared first: a plain subtraction would wrap round to a
  // huge number.
  result.droppedCalls = totals.callsSent > totals.callsReceived ? totals.callsSent - totals.callsReceived : 0;
  return result;
}

void Print(int clients, const char* mode, const Result& r) {
  std::printf("%6d  %-6s %6d  %7.1f%%  %7.1f MB  %9.0f/s  %7.2f ms  %7.2f ms  %6.2f%%  %6llu\n", clients, mode, r.ready,
              r.cpuShare, r.rss, r.relayedPerSecond, r.p50, r.p99, r.droppedStreams,
              static_cast<unsigned long long>(r.droppedCalls));
  std::fflush(stdout);
}

// Written by the signal handler and polled by the echo loop, hence the one type a handler may
// portably write.
volatile std::sig_atomic_t stopEcho = 0;

// The child side of the comparison. Its one line of output tells the parent both that it is ready
// and which ports to use, so the wording must match what main waits for and cuts off.
int EchoMain(int hosts, std::size_t peers) {
  EchoServer echo;
  if (!echo.Start(hosts, peers)) return 1;
  std::string ports;
  for (std::uint16_t port : echo.ports()) ports += (ports.empty() ? "" : ",") + std::to_string(port);
  // The handler is in place before the line is printed, so a parent that stops the child right
  // after reading it still gets an orderly shutdown.
  std::signal(SIGTERM, [](int) { stopEcho = 1; });
  std::printf("echo listening on %s\n", ports.c_str());
  // Output to a pipe is held back in a buffer. Without the flush the parent would wait out its 10
  // s and give up.
  std::fflush(stdout);
  while (!stopEcho) std::this_thread::sleep_for(milliseconds(50));
  echo.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Load on the room server against plain ENet"};
  std::vector<int> counts{1000, 2000, 4000, 8000};
  double seconds = 10;
  int threads = 4, workers = 0, echoHosts = 0;
  double streamHz = 30;
  bool echoServer = false;
  std::string serverLog = "/dev/null";
  cli.add_option("--clients", counts, "Client counts to run")->capture_default_str();
  cli.add_option("--seconds", seconds, "Measured seconds per run")->capture_default_str();
  cli.add_option("--stream-hz", streamHz, "Stream updates per client and second (raise it to find the limit)")
      ->capture_default_str();
  cli.add_option("--threads", threads, "Load generator threads")->capture_default_str();
  cli.add_option("--workers", workers, "Room server workers (0: one per 2000 clients, plus the first)");
  cli.add_option("--server-log", serverLog, "Where the room server logs")->capture_default_str();
  cli.add_flag("--echo-server", echoServer, "Run as the plain ENet echo server (the bench starts it itself)");
  cli.add_option("--echo-hosts", echoHosts, "With --echo-server: ENet hosts");
  CLI11_PARSE(cli, argc, argv);
  // The bench starts its own executable again for the echo server, so this branch comes before
  // anything of the table is printed.
  if (echoServer) return EchoMain(std::max(echoHosts, 1), 4000);

  std::printf("clients mode    ready   server CPU   memory      relayed     p50         p99        "
              "streams lost  calls lost\n");
  for (int clients : counts) {
    // One room worker per 2000 clients behind the first, as the server chooses by default for 8000.
    int serverWorkers = workers > 0 ? workers : 1 + (clients + 1999) / 2000;
    // The first worker is left out, so the echo side gets as many hosts as there are workers
    // behind it: 8000 clients give 5 workers by default and 4 hosts.
    int clientHosts = serverWorkers > 1 ? serverWorkers - 1 : 1;
    SwarmSettings settings;
    settings.clients = clients;
    settings.threads = threads;
    settings.streamHz = streamHz;

    // Port 0 lets the system choose a free port, which is read back from the line the server
    // prints. The client limit leaves 100 places to spare.
    ChildProcess rooms({GROMBOLT_ROOMS_SERVER, "--port", "0", "--bind", "127.0.0.1", "--workers",
                        std::to_string(serverWorkers), "--max-clients", std::to_string(clients + 100), "--log", serverLog});
    auto line = rooms.WaitForLine("grombolt-rooms listening on", milliseconds(10'000));
    if (!line) return 1;
    // The port is what follows the last colon of the line.
    settings.ports = {static_cast<std::uint16_t>(std::stoi(line->substr(line->rfind(':') + 1)))};
    Result room = Run(rooms.pid(), settings, seconds);
    Print(clients, "rooms", room);

    ChildProcess echo({argv[0], "--echo-server", "--echo-hosts", std::to_string(clientHosts)});
    line = echo.WaitForLine("echo listening on ", milliseconds(10'000));
    if (!line) return 1;
    // The same settings are used again with only the ports and the echo flag changed, so both
    // servers face the same load.
    settings.ports = Ports(line->substr(std::string("echo listening on ").size()));
    settings.echo = true;
    Result plain = Run(echo.pid(), settings, seconds);
    Print(clients, "echo", plain);
    // 90000 messages a second against 100000 prints 0.90. If the echo side relayed nothing, the
    // ratio is shown as 0.
    std::printf("        rooms relay %.2f x plain ENet's\n",
                plain.relayedPerSecond > 0 ? room.relayedPerSecond / plain.relayedPerSecond : 0);
  }
  return 0;
}

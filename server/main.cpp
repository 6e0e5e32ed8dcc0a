// grombolt-rooms: the room server on its own, for a real deployment.

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <iostream>

#include "server/RoomServer.h"

namespace {

// A signal handler may do little more than set a flag of this type; main polls it and does the
// actual shutdown outside the handler.
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

}  // namespace

int main(int argc, char** argv) {
  grombolt::rooms::ServerSettings settings;
  CLI::App cli{"Grombolt's room server: matchmaking and rooms for co-op games"};
  cli.add_option("--port", settings.port, "UDP port clients connect to; further workers take the next ones (0: any free)")
      ->capture_default_str();
  cli.add_option("--bind", settings.bind, "IPv4 address to listen on")->capture_default_str();
  cli.add_option("--max-clients", settings.maxClients, "Clients served at once")->capture_default_str()->check(CLI::Range(1, 1'000'000));
  cli.add_option("--log", settings.log, "Append the log to this file instead of stderr");
  // The upper limit repeats kMaxWorkers from the server, which would cut a larger number down
  // without a word, so the two change together.
  cli.add_option("--workers", settings.workers, "Network threads, one ENet host each (0: by cores and --max-clients)")
      ->capture_default_str()->check(CLI::Range(0, 16));
  cli.add_option("--name", settings.name, "This server's name, sent to clients and logged");
  cli.add_option("--directory", settings.directory, "Share rooms with other servers through Redis: redis://HOST:PORT");
  cli.add_option("--public-host", settings.publicHost, "The host name other servers send clients to for this one");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Also the way out for --help, for which exit() prints the text and returns 0.
    return cli.exit(e);
  }

  grombolt::rooms::RoomServer server(settings);
  std::string error;
  if (!server.Start(error)) {
    std::cerr << "grombolt-rooms: " << error << "\n";
    return 1;
  }
  // Installed only after a successful start; until then, either signal ends the process in the
  // default way.
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  std::printf("grombolt-rooms listening on %s:%u\n", settings.bind.c_str(), static_cast<unsigned>(server.port()));
  // Without the flush, a program reading this line through a pipe would not see it while the
  // server runs. It shows the real port, even for --port 0.
  std::fflush(stdout);
  sigset_t none;
  sigemptyset(&none);
  while (!stopRequested) sigsuspend(&none);
  server.Stop();
  return 0;
}

// grombolt-rooms-client: one client of a room server, driven by commands from the arguments (one a
// word: quote those with spaces) or else from standard input, one a line, printing every event of
// the client as a line of its own. The tests drive it; so can anyone running a server.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "LineSource.h"
#include "ScriptRunner.h"

namespace {

using grombolt::roomsclient::LineSource;
using grombolt::roomsclient::ScriptError;
using grombolt::roomsclient::ScriptRunner;

// Shown below the options in the help. It repeats by hand the commands, the 2 players and the 10
// seconds set in ScriptRunner.cpp, so a change there needs one here.
constexpr const char* kCommands = R"(Commands:
  connect                       connect and wait for the welcome
  join-random                   join a random room (or hear there is none)
  create [PLAYERS]              create a room for PLAYERS (2)
  join-or-create [PLAYERS]      join a random room, else create one
  leave                         leave the room
  flags VISIBLE OPEN            set the room's flags, each 1 or 0 (master only)
  load SCENE                    load a level for the room (master only)
  call VIEW METHOD ARGS...      a remote call; values typed i:3 f:0.5 v2:1,2 v3:1,2,3 w:4
  stream VIEW VALUES...         a stream update of a view
  create VIEW TEMPLATE player|scene X Y Z
                                a networked object
  destroy VIEW                  destroy a networked object (owner only)
  transfer VIEW PLAYER          hand a view to a player
  wait EVENT [SECONDS]          wait for an event line that starts with EVENT (10 s)
  sleep SECONDS                 print events for a while
  quit                          disconnect and end)";

// Splits at the last colon, so a host may contain colons itself: "::1:40810" gives host ::1 and
// port 40810. An empty host, port 0, and a port that is missing, too large or followed by other
// text are refused. The settings may already be changed when this returns false.
bool SplitServer(const std::string& server, grombolt::net::RoomClientSettings& settings) {
  const std::size_t colon = server.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  const char* first = server.data() + colon + 1;
  const char* last = server.data() + server.size();
  const auto [end, error] = std::from_chars(first, last, settings.port);
  settings.host = server.substr(0, colon);
  return error == std::errc{} && end == last && settings.port != 0;
}

// Runs the script to its end or its first failure; on a terminal a failed line is only reported.
int RunScript(ScriptRunner& runner, const std::vector<std::string>& commands) {
  // Commands given as arguments are never interactive, even on a terminal, so their first failure
  // ends the run.
  const bool interactive = commands.empty() && isatty(STDIN_FILENO);
  LineSource input(STDIN_FILENO);
  // Counts from 1 for the error messages, and counts blank lines too, so the number matches the
  // line in the script.
  for (std::size_t number = 1;; ++number) {
    std::optional<std::string> line;
    if (!commands.empty()) {
      if (number > commands.size()) return 0;
      line = commands[number - 1];
    }
    // Skipped when the line came from the arguments. Otherwise the wait for input is cut into
    // steps of 2 ms, with the client serviced before each, so events go on printing while no input
    // comes. An empty line still ends the loop, since the optional then holds a value.
    while (!line && !input.ended()) {
      runner.Pump();
      line = input.Next(2);
    }
    // Input that ends without a quit is a normal end, with status 0.
    if (!line) return 0;
    try {
      if (!runner.Run(*line)) return 0;
    } catch (const ScriptError& error) {
      std::cerr << "grombolt-rooms-client: " << (commands.empty() ? "line " : "command ") << number << ": "
                << error.what() << std::endl;
      if (!interactive) return 1;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"A room server's client, scripted from the command line or standard input"};
  cli.footer(kCommands);
  std::string server = "127.0.0.1:40810";
  grombolt::net::RoomClientSettings settings;
  // The defaults are set before the options are added, because capture_default_str takes the value
  // of that moment for the help.
  settings.appId = GROMBOLT_ROOMS_APP_ID;
  settings.gameVersion = "1.1.0";
  std::vector<std::string> commands;
  cli.add_option("--server", server, "The room server, HOST:PORT")->capture_default_str();
  cli.add_option("--app", settings.appId, "The application id")->capture_default_str();
  cli.add_option("--version", settings.gameVersion, "The game version")->capture_default_str();
  cli.add_option("--timeout", settings.timeoutSeconds, "Seconds of silence after which the server is given up")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  // A single command here is enough for standard input not to be read at all.
  cli.add_option("commands", commands, "Commands, one a word; without them, one a line from standard input");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit prints the help or the error and gives 0 for a request such as --help. The other codes
    // become 2, which leaves 1 to mean that a script failed.
    return cli.exit(e) == 0 ? 0 : 2;
  }
  if (!SplitServer(server, settings)) {
    std::cerr << "grombolt-rooms-client: --server " << server << " is not HOST:PORT" << std::endl;
    return 2;
  }
  ScriptRunner runner(settings, std::cout);
  return RunScript(runner, commands);
}

#pragma once

// The scripted client's commands, one line each, run against a RoomClient whose every event is
// printed as a line as it comes. Commands that have an obvious answer (connect, matchmaking) wait
// for it; `wait` waits for any event by the start of its line.

#include <chrono>
#include <cstddef>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "EventPrinter.h"
#include "net/RoomClient.h"

namespace grombolt::roomsclient {

// A command that could not be run, or an answer that did not come: the script stops on it.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptRunner {
 public:
  using Words = std::vector<std::string>;

  ScriptRunner(const net::RoomClientSettings& settings, std::ostream& out);

  // Runs one command line (blank lines and lines from # on do nothing); false after quit.
  // Throws ScriptError.
  bool Run(const std::string& line);
  // Prints whatever the client has heard since.
  void Pump();

  // A line split into words; double quotes keep spaces inside a word.
  static Words Split(const std::string& line);

 private:
  using Command = void (ScriptRunner::*)(const Words&);
  struct CommandInfo {
    Command run;
    std::size_t leastWords;  // the command's name included
    std::size_t mostWords;
    const char* usage;
  };
  static const std::map<std::string, CommandInfo>& Commands();

  void Connect(const Words& words);
  void JoinRandom(const Words& words);
  void Create(const Words& words);
  void JoinOrCreate(const Words& words);
  void Leave(const Words& words);
  void Flags(const Words& words);
  void Load(const Words& words);
  void Call(const Words& words);
  void Stream(const Words& words);
  void CreateView(const Words& words);
  void Destroy(const Words& words);
  void Transfer(const Words& words);
  void Wait(const Words& words);
  void Sleep(const Words& words);
  void Quit(const Words& words);

  // The first event line at or after the last one a wait took that starts with one of the
  // prefixes; the index of that prefix. Throws after `seconds`.
  std::size_t Await(const std::vector<std::string>& prefixes, std::chrono::duration<double> seconds);
  // Waits for the answer to a matchmaking request: true when joined, false for no room.
  bool AwaitRoom();
  void Print(const std::string& line);

  net::RoomClientSettings settings_;
  std::ostream& out_;
  std::vector<std::string> lines_;
  std::size_t taken_ = 0;  // lines before this one are behind every later wait
  bool quit_ = false;
  EventPrinter printer_;
  net::RoomClient client_;
};

}  // namespace grombolt::roomsclient

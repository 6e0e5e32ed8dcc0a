#pragma once

// A program the test starts, talks to through its standard input and reads line by line from its
// standard output (its errors go where the test's go). Killed, if still running, when it goes.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace grombolt::net::test {

class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& command);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void WriteLine(const std::string& line);
  void CloseInput();
  // Reads until a line `matches` and returns it, or until `seconds` pass or the output ends.
  std::optional<std::string> ReadUntil(const std::function<bool(const std::string&)>& matches,
                                       std::chrono::seconds seconds = std::chrono::seconds(10));
  std::optional<std::string> ReadUntilPrefix(const std::string& prefix,
                                             std::chrono::seconds seconds = std::chrono::seconds(10));
  // Every line read so far, for failure messages.
  const std::vector<std::string>& lines() const { return lines_; }

  void Signal(int signal);
  // The process's id, to read what the system tells of it (its CPU time, say).
  pid_t pid() const { return pid_; }
  // The exit status once it has ended by itself within `seconds`; -1 for a signal, nothing if it runs on.
  std::optional<int> Wait(std::chrono::seconds seconds = std::chrono::seconds(10));

 private:
  bool ReadMore(std::chrono::steady_clock::time_point deadline);

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string buffer_;
  std::vector<std::string> lines_;
  std::size_t nextLine_ = 0;  // lines before it were matched or passed over by a read
  bool ended_ = false;
  std::optional<int> status_;
};

}  // namespace grombolt::net::test

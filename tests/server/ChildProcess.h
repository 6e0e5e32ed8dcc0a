#pragma once

// A program run by a test: its standard output read line by line, and stopped (or killed) when the
// test is done with it.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace grombolt::rooms::test {

class ChildProcess {
 public:
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();  // stops it
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The next line of its output that holds `text`, read within `deadline`.
  std::optional<std::string> WaitForLine(const std::string& text, std::chrono::milliseconds deadline);
  // SIGKILL: the process gets no chance to tidy up after itself.
  void Kill();

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string buffered_;
};

// A TCP port nobody listened on a moment ago.
std::uint16_t FreeTcpPort();

}  // namespace grombolt::rooms::test

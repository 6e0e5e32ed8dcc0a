/*
 * Runs a program as a child with pipes on its standard input and output. ReadMore alone takes
 * output in: it collects bytes in buffer_ and moves whole lines to lines_, while ReadUntil and
 * Wait call it in a loop until their deadline. nextLine_ carries over between reads, so a line is
 * offered to a matcher once. status_ is set when the child has been reaped, and the destructor
 * kills only a child without one.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace grombolt::net::test {

ChildProcess::ChildProcess(const std::vector<std::string>& command) {
  int in[2], out[2];
  // Close-on-exec drops these descriptors in the child, while the dup2 copies stay open. Otherwise
  // the child would hold the writing end of its own input and never see it end.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("no pipes");
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("could not start " + command.at(0));
  if (pid_ == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    execv(argv[0], argv.data());
    // _exit skips the exit handlers copied from the test process; Wait then reports 127.
    _exit(127);
  }
  close(in[0]);
  // While the parent held this writing end, reading would never reach the end of the output.
  close(out[1]);
  input_ = in[1];
  output_ = out[0];
  signal(SIGPIPE, SIG_IGN);  // a child that has ended must not take the test with it
}

ChildProcess::~ChildProcess() {
  if (!status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (input_ >= 0) close(input_);
  close(output_);
}

void ChildProcess::WriteLine(const std::string& line) {
  const std::string text = line + "\n";
  if (input_ < 0 || write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    throw std::runtime_error("could not write \"" + line + "\" to the program");
  }
}

void ChildProcess::CloseInput() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

bool ChildProcess::ReadMore(std::chrono::steady_clock::time_point deadline) {
  // Rounded up, so that 0.3 ms left still waits 1 ms instead of counting as none.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (ended_ || left.count() <= 0) return false;
  pollfd fd{output_, POLLIN, 0};
  // A time-out or an interrupted poll is no end of output; the next call checks the deadline.
  if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) return true;
  char bytes[4096];
  const ssize_t count = read(output_, bytes, sizeof bytes);
  if (count <= 0) {
    ended_ = true;
    return false;
  }
  buffer_.append(bytes, static_cast<std::size_t>(count));
  // "a\nb\nc" gives the lines a and b and leaves c in buffer_ for the next read.
  for (std::size_t newline; (newline = buffer_.find('\n')) != std::string::npos;) {
    lines_.push_back(buffer_.substr(0, newline));
    buffer_.erase(0, newline + 1);
  }
  return true;
}

std::optional<std::string> ChildProcess::ReadUntil(const std::function<bool(const std::string&)>& matches,
                                                   std::chrono::seconds seconds) {
  const auto deadline = std::chrono::steady_clock::now() + seconds;
  do {
    while (nextLine_ < lines_.size()) {
      const std::string& line = lines_[nextLine_++];
      if (matches(line)) return line;
    }
  } while (ReadMore(deadline));
  return std::nullopt;
}

std::optional<std::string> ChildProcess::ReadUntilPrefix(const std::string& prefix, std::chrono::seconds seconds) {
  return ReadUntil([&](const std::string& line) { return line.starts_with(prefix); }, seconds);
}

void ChildProcess::Signal(int signal) { kill(pid_, signal); }

std::optional<int> ChildProcess::Wait(std::chrono::seconds seconds) {
  // A program's output ends when it does: read to that end, then its status is there at once.
  const auto deadline = std::chrono::steady_clock::now() + seconds;
  while (!status_ && ReadMore(deadline)) {
  }
  if (!status_ && ended_) {
    int status = 0;
    waitpid(pid_, &status, 0);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return status_;
}

}  // namespace grombolt::net::test

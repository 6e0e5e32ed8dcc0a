#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace grombolt {

struct RunResult {
  int status;  // the exit status, -1 when the program did not exit by itself
  std::string output;
};

// Runs a shell command line with its output and errors together.
inline RunResult RunProgram(const std::string& commandLine) {
  std::string command = commandLine + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  std::array<char, 4096> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace grombolt

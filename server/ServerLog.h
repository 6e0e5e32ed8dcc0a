#pragma once

// The room server's log: one line per event, from every worker thread, to a file or stderr.

#include <cstdio>
#include <mutex>
#include <string>

namespace grombolt::rooms {

class ServerLog {
 public:
  // An empty path logs to stderr. Returns false (and keeps stderr) when the file cannot be opened.
  bool Open(const std::string& path, std::string& error);
  ~ServerLog();

  void Write(const std::string& line);

 private:
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
};

}  // namespace grombolt::rooms

/*
 * Writes lines stamped in UTC to the opened file, or to stderr without one; Open takes no lock, so
 * it has to come before the threads that write.
 */
#include "server/ServerLog.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace grombolt::rooms {

bool ServerLog::Open(const std::string& path, std::string& error) {
  if (path.empty()) return true;
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (!file) {
    error = "cannot open the log " + path + ": " + std::strerror(errno);
    return false;
  }
  file_ = file;
  return true;
}

ServerLog::~ServerLog() {
  if (file_) std::fclose(file_);
}

void ServerLog::Write(const std::string& line) {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The milliseconds are the remainder of the epoch count, as strftime has no fractions: 1234567
  // gives 567.
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);

  std::lock_guard lock(mutex_);
  std::FILE* out = file_ ? file_ : stderr;
  std::fprintf(out, "%s.%03dZ %s\n", stamp, static_cast<int>(millis), line.c_str());
  // Flushed per line, so that a crash does not lose buffered lines.
  std::fflush(out);
}

}  // namespace grombolt::rooms

#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace grombolt {

// The events waiting for the collector, one JSON line each, mirrored in a file so that a restart
// sends what the last run could not. It never holds more than its bound: when full, the oldest
// tenth goes, so that a collector out of reach for weeks costs a fixed amount of disk.
// Safe to use from several threads.
class EventQueue {
 public:
  static constexpr std::size_t kMostLines = 10000;

  // Reads what earlier runs left in `file`.
  explicit EventQueue(std::filesystem::path file, std::size_t mostLines = kMostLines);

  void Push(const std::string& line);
  // The first `count` lines, oldest first.
  std::vector<std::string> Front(std::size_t count) const;
  // Removes the first `count` lines: they have been delivered.
  void PopFront(std::size_t count);
  std::size_t size() const;

 private:
  void Load();
  // Rewrites the file from memory, atomically.
  void Store();
  void Append(const std::string& line);

  std::filesystem::path file_;
  std::size_t mostLines_;
  mutable std::mutex mutex_;
  std::deque<std::string> lines_;
  bool failureReported_ = false;
};

}  // namespace grombolt

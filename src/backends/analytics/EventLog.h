#pragma once

#include <chrono>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/analytics.h"

namespace grombolt {

// The events and user properties of a run, appended to a file one JSON object a line:
//   {"time":"2026-12-24T01:09:18.123Z","event":"level_start","parameters":{"level_id":"0.3"}}
//   {"time":"2026-12-24T01:09:18.125Z","userProperty":"game_count","value":"4"}
// Parameters keep the order they were sent in. Each line goes out in one write, so a crash can cut off at most the last line.
class EventLog {
 public:
  // An empty path keeps nothing.
  explicit EventLog(std::filesystem::path file);

  // Each returns the line it wrote.
  std::string Event(std::string_view name, std::span<const AnalyticsParameter> parameters);
  std::string UserProperty(std::string_view name, std::string_view value);

  const std::filesystem::path& file() const { return file_; }
  // "2026-12-24T01:09:18.123Z"
  static std::string Timestamp(std::chrono::system_clock::time_point time);
  // Appends `line` and a line break in one write; false when that failed.
  static bool AppendLine(const std::filesystem::path& file, const std::string& line);

 private:
  std::string Append(std::string line);

  std::filesystem::path file_;
  bool failureReported_ = false;
};

}  // namespace grombolt

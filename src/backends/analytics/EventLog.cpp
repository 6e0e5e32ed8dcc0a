/*
 * Turns events and user properties into single-line JSON objects and appends them to the log's
 * file. Event and UserProperty both start from a time-stamped object, add their own keys and pass
 * the dumped text to Append, which hands the line back whether or not the write succeeded.
 * AppendLine opens the file afresh on each call and uses no member state, so it also serves files
 * other than the log's own.
 */
#include "backends/analytics/EventLog.h"

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace grombolt {
namespace {

nlohmann::ordered_json Stamped() { return {{"time", EventLog::Timestamp(std::chrono::system_clock::now())}}; }

nlohmann::ordered_json ParameterObject(std::span<const AnalyticsParameter> parameters) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const AnalyticsParameter& parameter : parameters) {
    // The visit stores the value under its own type, so a number stays a JSON number. A name given
    // twice keeps its first place and takes the last value.
    std::visit([&](const auto& value) { object[parameter.name] = value; }, parameter.value);
  }
  return object;
}

}  // namespace

EventLog::EventLog(std::filesystem::path file) : file_(std::move(file)) {}

std::string EventLog::Event(std::string_view name, std::span<const AnalyticsParameter> parameters) {
  nlohmann::ordered_json line = Stamped();
  line["event"] = name;
  line["parameters"] = ParameterObject(parameters);
  return Append(line.dump());
}

std::string EventLog::UserProperty(std::string_view name, std::string_view value) {
  nlohmann::ordered_json line = Stamped();
  line["userProperty"] = name;
  line["value"] = value;
  return Append(line.dump());
}

std::string EventLog::Timestamp(std::chrono::system_clock::time_point time) {
  // The part below a second: 1500 ms since the epoch leaves 500, printed as ".500".
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char withMilliseconds[40];
  std::snprintf(withMilliseconds, sizeof withMilliseconds, "%s.%03dZ", text, static_cast<int>(milliseconds));
  return withMilliseconds;
}

bool EventLog::AppendLine(const std::filesystem::path& file, const std::string& line) {
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << (line + '\n') << std::flush;
  return static_cast<bool>(out);
}

std::string EventLog::Append(std::string line) {
  // The write comes before the flag in this test, so it is tried again after a reported failure
  // and events resume once the file can be written.
  if (file_.empty() || AppendLine(file_, line) || failureReported_) return line;
  // Once is enough: the game goes on without its events rather than filling the log.
  Log::Error("Analytics events cannot be written to " + file_.string());
  failureReported_ = true;
  return line;
}

}  // namespace grombolt

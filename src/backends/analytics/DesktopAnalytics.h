#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "backends/analytics/CollectorUploader.h"
#include "backends/analytics/EventLog.h"
#include "backends/analytics/EventQueue.h"
#include "backends/analytics/RemoteValues.h"
#include "engine/MainThread.h"
#include "platform/analytics.h"

namespace grombolt {

// The analytics service of a desktop build, kept in the data folder's analytics/: every event and
// user property appended to events.jsonl, the remote configuration read from remote_config.json.
// Its settings.json may name a collector and a configuration server:
//   {"collectorUrl": "https://collector.example/events", "remoteConfigUrl": "https://config.example/values"}
// With a collector, every line also goes to it in batches, through a bounded queue on disk
// (collector_queue.jsonl); with a configuration server, fetches ask it instead of the file.
// The dependency check and the fetch run on workers and report through the main thread's queue.
class DesktopAnalytics : public Analytics {
 public:
  static constexpr const char* kFolder = "analytics";
  static constexpr const char* kEventsFile = "events.jsonl";
  static constexpr const char* kRemoteConfigFile = "remote_config.json";
  static constexpr const char* kSettingsFile = "settings.json";
  static constexpr const char* kQueueFile = "collector_queue.jsonl";

  struct Settings {
    std::string collectorUrl;
    std::string remoteConfigUrl;
  };
  // As a hosted service does, fetches beyond this many an hour are throttled.
  static constexpr std::size_t kFetchesPerHour = 5;

  // An empty data folder keeps no events and has no remote values.
  DesktopAnalytics(const std::filesystem::path& dataFolder, MainThread mainThread);
  // Waits for the workers still running; what they post is dropped with the world's queue.
  ~DesktopAnalytics() override;

  void CheckAndFixDependencies(DependenciesChecked done) override;
  void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;
  void SetUserProperty(std::string_view name, std::string_view value) override;
  void SetDefaults(const std::map<std::string, RemoteDefault>& defaults) override;
  void Fetch(std::chrono::seconds cacheExpiration, FetchDone done) override;
  void Activate() override;
  FetchInfo lastFetchInfo() const override { return lastFetch_; }
  double GetDouble(std::string_view key) const override { return values_.GetDouble(key); }
  bool GetBool(std::string_view key) const override { return values_.GetBool(key); }
  std::string GetString(std::string_view key) const override { return values_.GetString(key); }

 private:
  using Clock = std::chrono::system_clock;

  bool Throttled(Clock::time_point now);
  bool Cached(std::chrono::seconds cacheExpiration, Clock::time_point now) const;
  void Finish(FetchInfo info, FetchOutcome outcome, const FetchDone& done);
  void FetchValues(FetchDone done);
  void Send(const std::string& line);

  std::filesystem::path folder_;
  MainThread mainThread_;
  EventLog events_;
  RemoteValues values_;
  FetchInfo lastFetch_;
  std::deque<Clock::time_point> recentFetches_;
  std::optional<Clock::time_point> lastSuccess_;
  Settings settings_;
  std::unique_ptr<EventQueue> queue_;  // with a collector only
  std::unique_ptr<CollectorUploader> uploader_;
  std::vector<std::jthread> workers_;
};

}  // namespace grombolt

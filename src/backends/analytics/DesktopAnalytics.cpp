/*
 * Records analytics events and serves remote configuration, using local files and, where the
 * settings name them, a collector and a configuration server. Events are turned into lines by
 * events_ and, with a collector set, pushed to a disk queue that the uploader empties. Fetch
 * answers from the cache, refuses when throttled, or reads new values on a worker. Workers post
 * their results to the main thread, where the fetch state and values are changed.
 */
#include "backends/analytics/DesktopAnalytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "backends/analytics/Http.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace grombolt {
namespace {

constexpr auto kThrottleWindow = std::chrono::hours(1);

// An empty data folder stays empty instead of becoming a relative path, and the code below takes
// an empty folder to mean no local storage.
std::filesystem::path FolderIn(const std::filesystem::path& dataFolder) {
  return dataFolder.empty() ? std::filesystem::path() : dataFolder / DesktopAnalytics::kFolder;
}

std::string UrlSetting(const std::filesystem::path& file, const nlohmann::json& settings, const char* field) {
  const auto found = settings.find(field);
  // A missing field is a normal way to leave a server unset, so only a value of the wrong type is
  // logged.
  if (found == settings.end()) return {};
  if (!found->is_string()) {
    Log::Error(file.string() + ", field \"" + field + "\": expected a URL in a string; it is left unset");
    return {};
  }
  return found->get<std::string>();
}

// A broken file is reported and the service runs on its local files alone.
DesktopAnalytics::Settings ReadSettings(const std::filesystem::path& folder) {
  if (folder.empty()) return {};
  const std::filesystem::path file = folder / DesktopAnalytics::kSettingsFile;
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  // With exceptions off, broken JSON gives a discarded value, which is not an object and so meets
  // the same error below.
  const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
  if (!settings.is_object()) {
    Log::Error(file.string() + ": expected an object with collectorUrl and remoteConfigUrl; no server is used");
    return {};
  }
  return {UrlSetting(file, settings, "collectorUrl"), UrlSetting(file, settings, "remoteConfigUrl")};
}

RemoteValues::Values ValuesFrom(const std::string& url) {
  const Http::Response response = Http::Get(url);
  if (!response.ok()) {
    // A status of zero means there was no HTTP answer, so the transport error is reported instead.
    // Throwing lets FetchValues handle server and file failures in one place.
    throw RemoteValuesError(url + ": " + (response.status ? "HTTP " + std::to_string(response.status) : response.error));
  }
  return RemoteValues::Parse(response.body, url);
}

}  // namespace

Analytics& Analytics::Install(World& world) {
  if (auto* installed = world.FindSystem<Analytics>()) return *installed;
  return world.AddSystem(std::make_unique<DesktopAnalytics>(world.dataFolder(), world.mainThread()));
}

Analytics* Analytics::Of(const World& world) { return world.FindSystem<Analytics>(); }

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "available";
    case DependencyStatus::UnavailableDisabled: return "unavailable disabled";
    case DependencyStatus::UnavailableInvalid: return "unavailable invalid";
    case DependencyStatus::UnavailableMissing: return "unavailable missing";
    case DependencyStatus::UnavailableOther: break;
  }
  return "unavailable other";
}

DesktopAnalytics::DesktopAnalytics(const std::filesystem::path& dataFolder, MainThread mainThread)
    : folder_(FolderIn(dataFolder)),
      mainThread_(std::move(mainThread)),
      events_(folder_.empty() ? std::filesystem::path() : folder_ / kEventsFile),
      settings_(ReadSettings(folder_)) {
  // Without a collector neither the queue nor the uploader exists, which Send checks. An empty
  // folder also ends here, as its settings are empty, so the paths below are built on a real
  // folder.
  if (settings_.collectorUrl.empty()) return;
  std::error_code ignored;
  std::filesystem::create_directories(folder_, ignored);
  queue_ = std::make_unique<EventQueue>(folder_ / kQueueFile);
  // The uploader keeps a reference to the queue, so the queue is made first.
  uploader_ = std::make_unique<CollectorUploader>(settings_.collectorUrl, *queue_);
}

DesktopAnalytics::~DesktopAnalytics() = default;

// The service depends on its folder: made when missing, and writable.
void DesktopAnalytics::CheckAndFixDependencies(DependenciesChecked done) {
  // The worker gets copies of all it needs and does not touch this object.
  workers_.emplace_back([folder = folder_, post = mainThread_, done = std::move(done)] {
    DependencyStatus status = DependencyStatus::Available;
    try {
      // With no folder there is nothing to prepare, and the status stays available.
      if (!folder.empty()) DataFolder::Prepare(folder);
    } catch (const DataFolderError& e) {
      Log::Error(std::string("Analytics: ") + e.what());
      status = DependencyStatus::UnavailableMissing;
    }
    post.Post([done, status] { done(status); });
  });
}

void DesktopAnalytics::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
  Send(events_.Event(name, parameters));
}

void DesktopAnalytics::SetUserProperty(std::string_view name, std::string_view value) { Send(events_.UserProperty(name, value)); }

void DesktopAnalytics::Send(const std::string& line) {
  if (!uploader_) return;
  // Pushed before the wake, so the worker finds the event when it looks at the queue.
  queue_->Push(line);
  uploader_->Wake();
}

void DesktopAnalytics::SetDefaults(const std::map<std::string, RemoteDefault>& defaults) {
  values_.SetDefaults(RemoteValues::Values(defaults.begin(), defaults.end()));
}

void DesktopAnalytics::Fetch(std::chrono::seconds cacheExpiration, FetchDone done) {
  const Clock::time_point now = Clock::now();
  // The cache is tried first, so a cached answer works even while throttled and does not count
  // toward the hourly limit.
  if (Cached(cacheExpiration, now)) {
    Finish({FetchInfo::Status::Success, FetchInfo::FailureReason::None, {}}, FetchOutcome::Completed, done);
  } else if (Throttled(now)) {
    // The time given is when the oldest counted fetch leaves the window, which is when a new one
    // is next allowed.
    Finish({FetchInfo::Status::Failure, FetchInfo::FailureReason::Throttled, recentFetches_.front() + kThrottleWindow},
           FetchOutcome::Faulted, done);
  } else {
    // Counted before the outcome is known, so failed fetches use up the limit too.
    recentFetches_.push_back(now);
    FetchValues(std::move(done));
  }
}

bool DesktopAnalytics::Cached(std::chrono::seconds cacheExpiration, Clock::time_point now) const {
  // An expiration of zero skips the cache. With 600 seconds, a success 599 seconds ago still
  // counts and one 600 seconds ago does not.
  return cacheExpiration.count() > 0 && lastSuccess_ && now - *lastSuccess_ < cacheExpiration;
}

// Drops fetches an hour old or more before counting, oldest first, which works because they are
// added in time order. One made at 10:00 stops counting at 11:00.
bool DesktopAnalytics::Throttled(Clock::time_point now) {
  while (!recentFetches_.empty() && now - recentFetches_.front() >= kThrottleWindow) recentFetches_.pop_front();
  return recentFetches_.size() >= kFetchesPerHour;
}

// The answer arrives in a later frame, as a server's would, and the status reads pending until then.
void DesktopAnalytics::Finish(FetchInfo info, FetchOutcome outcome, const FetchDone& done) {
  lastFetch_.status = FetchInfo::Status::Pending;
  mainThread_.Post([this, info, outcome, done] {
    lastFetch_ = info;
    if (done) done(outcome);
  });
}

void DesktopAnalytics::FetchValues(FetchDone done) {
  lastFetch_.status = FetchInfo::Status::Pending;
  const std::filesystem::path file = folder_.empty() ? std::filesystem::path() : folder_ / kRemoteConfigFile;
  workers_.emplace_back([this, file, url = settings_.remoteConfigUrl, post = mainThread_, done = std::move(done)] {
    try {
      // A configured server takes precedence over the local file; with neither, the fetch succeeds
      // with no values.
      RemoteValues::Values values = !url.empty()    ? ValuesFrom(url)
                                    : file.empty() ? RemoteValues::Values()
                                                   : RemoteValues::Read(file);
      // The values are moved through to the main thread, which needs the lambda to be mutable.
      post.Post([this, values = std::move(values), done]() mutable {
        values_.Fetched(std::move(values));
        // Set only here, so cached answers don't extend the cache and failures don't start one.
        lastSuccess_ = Clock::now();
        lastFetch_ = {FetchInfo::Status::Success, FetchInfo::FailureReason::None, {}};
        if (done) done(FetchOutcome::Completed);
      });
    } catch (const RemoteValuesError& e) {
      Log::Error(std::string("Remote configuration: ") + e.what());
      // A failure changes only the fetch status; the values and the time of the last success stay
      // as they were.
      post.Post([this, done] {
        lastFetch_ = {FetchInfo::Status::Failure, FetchInfo::FailureReason::Error, {}};
        if (done) done(FetchOutcome::Faulted);
      });
    }
  });
}

void DesktopAnalytics::Activate() { values_.Activate(); }

}  // namespace grombolt

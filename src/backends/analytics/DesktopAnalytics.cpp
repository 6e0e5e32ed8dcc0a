#include "backends/analytics/DesktopAnalytics.h"

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace grombolt {
namespace {

constexpr auto kThrottleWindow = std::chrono::hours(1);

std::filesystem::path FolderIn(const std::filesystem::path& dataFolder) {
  return dataFolder.empty() ? std::filesystem::path() : dataFolder / DesktopAnalytics::kFolder;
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
      events_(folder_.empty() ? std::filesystem::path() : folder_ / kEventsFile) {}

DesktopAnalytics::~DesktopAnalytics() = default;

// The service depends on its folder: made when missing, and writable.
void DesktopAnalytics::CheckAndFixDependencies(DependenciesChecked done) {
  workers_.emplace_back([folder = folder_, post = mainThread_, done = std::move(done)] {
    DependencyStatus status = DependencyStatus::Available;
    try {
      if (!folder.empty()) DataFolder::Prepare(folder);
    } catch (const DataFolderError& e) {
      Log::Error(std::string("Analytics: ") + e.what());
      status = DependencyStatus::UnavailableMissing;
    }
    post.Post([done, status] { done(status); });
  });
}

void DesktopAnalytics::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
  events_.Event(name, parameters);
}

void DesktopAnalytics::SetUserProperty(std::string_view name, std::string_view value) { events_.UserProperty(name, value); }

void DesktopAnalytics::SetDefaults(const std::map<std::string, RemoteDefault>& defaults) {
  values_.SetDefaults(RemoteValues::Values(defaults.begin(), defaults.end()));
}

void DesktopAnalytics::Fetch(std::chrono::seconds cacheExpiration, FetchDone done) {
  const Clock::time_point now = Clock::now();
  if (Cached(cacheExpiration, now)) {
    Finish({FetchInfo::Status::Success, FetchInfo::FailureReason::None, {}}, FetchOutcome::Completed, done);
  } else if (Throttled(now)) {
    Finish({FetchInfo::Status::Failure, FetchInfo::FailureReason::Throttled, recentFetches_.front() + kThrottleWindow},
           FetchOutcome::Faulted, done);
  } else {
    recentFetches_.push_back(now);
    FetchFromFile(std::move(done));
  }
}

bool DesktopAnalytics::Cached(std::chrono::seconds cacheExpiration, Clock::time_point now) const {
  return cacheExpiration.count() > 0 && lastSuccess_ && now - *lastSuccess_ < cacheExpiration;
}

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

void DesktopAnalytics::FetchFromFile(FetchDone done) {
  lastFetch_.status = FetchInfo::Status::Pending;
  const std::filesystem::path file = folder_.empty() ? std::filesystem::path() : folder_ / kRemoteConfigFile;
  workers_.emplace_back([this, file, post = mainThread_, done = std::move(done)] {
    try {
      RemoteValues::Values values = file.empty() ? RemoteValues::Values() : RemoteValues::Read(file);
      post.Post([this, values = std::move(values), done]() mutable {
        values_.Fetched(std::move(values));
        lastSuccess_ = Clock::now();
        lastFetch_ = {FetchInfo::Status::Success, FetchInfo::FailureReason::None, {}};
        if (done) done(FetchOutcome::Completed);
      });
    } catch (const RemoteValuesError& e) {
      Log::Error(std::string("Remote configuration: ") + e.what());
      post.Post([this, done] {
        lastFetch_ = {FetchInfo::Status::Failure, FetchInfo::FailureReason::Error, {}};
        if (done) done(FetchOutcome::Faulted);
      });
    }
  });
}

void DesktopAnalytics::Activate() { values_.Activate(); }

}  // namespace grombolt

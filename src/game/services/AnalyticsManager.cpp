/*
 * Turns game happenings into named analytics events and user properties, and copies remote values
 * into the ad delays. Created loads the stored counters and starts a dependency check; only its
 * success sets isInited, sets up the remote configuration and starts the ads, in that order. The
 * event methods build parameter lists that all end in one LogEvent overload, which drops them
 * while isInited is false. Counters and retry numbers go to the stored settings whether or not the
 * service is ready, so they keep counting when nothing can be sent.
 */
#include "game/services/AnalyticsManager.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "game/campaign/LevelProgressManager.h"
#include "game/campaign/SingleInstance.h"
#include "game/services/AdsManager.h"
#include "platform/schema.h"

namespace grombolt {

Ref<AnalyticsManager> AnalyticsManager::instance_;
// Shared with AdsManager: its InitAds writes both values, FetchSucceeded overwrites them, and
// PacingAllows reads them.
AnalyticsManager::AdDelays AnalyticsManager::adDelays;

namespace {

// Put before a level id to form a settings key: level "0.3" keeps its retry number under
// "Level0.3".
constexpr const char* kLevelKeyPrefix = "Level";

// Removes the space character only, so "Main Menu" becomes "MainMenu" while tabs and line breaks
// stay.
std::string WithoutSpaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

// Counters and durations are single precision in the controller; the service takes doubles.
AnalyticsParameter Number(std::string name, float value) { return {std::move(name), static_cast<double>(value)}; }

std::string ThrottleEndText(std::chrono::system_clock::time_point end) {
  const std::time_t time = std::chrono::system_clock::to_time_t(end);
  std::tm local{};
  // Gives local time and writes into the caller's own struct, not into a buffer shared between
  // calls. The formatted text needs 19 characters and a terminator, which fits in 32.
  localtime_r(&time, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

void AnalyticsManager::Describe(ComponentKind& kind) {
  kind.Field("bundleVersionCode", &AnalyticsManager::bundleVersionCode).Field("currentScene", &AnalyticsManager::currentScene);
}

std::string AnalyticsManager::LevelId(int worldIndex, int levelIndex) {
  return std::to_string(worldIndex) + "." + std::to_string(levelIndex);
}

std::string AnalyticsManager::CampaignLevelId() {
  const LevelProgressManager* progress = LevelProgressManager::instance.get();
  return progress ? LevelId(progress->currentWorldIndex, progress->currentLevelIndex) : LevelId(0, 0);
}

void AnalyticsManager::ReportButton(const std::string& name) {
  if (instance_) instance_->OnButtonClick(name);
}

double AnalyticsManager::GetDoubleValue(const std::string& key) {
  // Two things can be absent, the controller and the service, and either one leads to the zero
  // value. The getters below follow the same pattern.
  const Analytics* service = instance_ ? instance_->Service() : nullptr;
  return service ? service->GetDouble(key) : 0;
}

bool AnalyticsManager::GetBoolData(const std::string& key) {
  const Analytics* service = instance_ ? instance_->Service() : nullptr;
  return service && service->GetBool(key);
}

std::string AnalyticsManager::GetStringData(const std::string& key) {
  const Analytics* service = instance_ ? instance_->Service() : nullptr;
  return service ? service->GetString(key) : std::string();
}

void AnalyticsManager::Created() {
  // A copy that fails to claim the slot stops here, before it can load counters or start the
  // service a second time.
  if (!SingleInstance::Claim(instance_, *this)) return;
  isInited = false;
  // The starting point for the loading time that OnSplashToHome reports.
  startTime = Now();
  Init();
}

void AnalyticsManager::Init() {
  // Loaded before the check is started, so its callback never works with counters that are still
  // zero.
  LoadCounters();
  Ref<AnalyticsManager> self = this;
  Analytics::Install(world()).CheckAndFixDependencies([self](DependencyStatus status) {
    if (self) self->DependenciesChecked(status);
  });
  // Logged once the check has been requested; it does not mean that the service is ready.
  Log::Info("Call reporter initialize");
}

void AnalyticsManager::LoadCounters() {
  const Prefs& prefs = world().prefs();
  // A player with no stored total starts from 100, which is written back only when AddCoin runs.
  // These keys must match the ones used for saving, spelling included, or the stored values are no
  // longer found.
  cointTotal = prefs.GetInt("coinTotal", 100);
  coinConsumed = prefs.GetInt("coinConsumed", 0);
  rewardadsWatced = prefs.GetInt("rewardadsWatced", 0);
  interadsWatched = prefs.GetInt("interadsWatched", 0);
  bestlevel = prefs.GetString("bestlevel", "0");
  totalPlayTime = static_cast<float>(prefs.GetInt("totalPlayTime", 0));
  gameCount = prefs.GetInt("gameCount", 0);
}

void AnalyticsManager::DependenciesChecked(DependencyStatus status) {
  // On failure isInited stays false, so later events are dropped, and the ads are not started from
  // here.
  if (status != DependencyStatus::Available) {
    Log::Error("Could not resolve all analytics dependencies: " + std::string(DependencyStatusName(status)));
    return;
  }
  // Must come before the calls below: LogEvent and SetUserProperty discard everything while it is
  // false.
  isInited = true;
  InitializeRemoteConfig();
  // Follows the remote configuration because InitAds reads both delays; the defaults are set by
  // then, even if the fetch has not finished.
  if (AdsManager::instance) AdsManager::instance->InitAds();
  ReportFirstOpen();
  LogEvent("SessionStart");
}

void AnalyticsManager::ReportFirstOpen() {
  if (world().prefs().GetInt("firstOpen", 0) != 0) return;
  // Runs after isInited is set. Earlier, the property would be dropped while the stored mark still
  // recorded it as done.
  SetUserProperty("first_open_version", std::to_string(bundleVersionCode));
  world().prefs().SetInt("firstOpen", 1);
}

void AnalyticsManager::InitializeRemoteConfig() {
  // Set before the fetch so that these keys have a value while it is running or if it fails.
  Service()->SetDefaults({{"interstitial_delay", 45.0}, {"interstitial_rv_delay", 45.0}, {"enablePowerBoxInBattle", false}});
  FetchData();
}

void AnalyticsManager::FetchData() {
  Log::Info("Fetching Data");
  Ref<AnalyticsManager> self = this;
  Service()->Fetch(std::chrono::seconds(0), [self](FetchOutcome outcome) {
    if (self) self->FetchComplete(outcome);
  });
}

void AnalyticsManager::FetchComplete(FetchOutcome outcome) {
  // The outcome is only logged. What happens next depends on the status in the service's fetch
  // information, read below.
  switch (outcome) {
    case FetchOutcome::Canceled: Log::Info("Fetch canceled."); break;
    case FetchOutcome::Faulted: Log::Info("Fetch encountered an error."); break;
    case FetchOutcome::Completed: Log::Info("Fetch completed successfully!"); break;
  }
  const FetchInfo info = Service()->lastFetchInfo();
  switch (info.status) {
    case FetchInfo::Status::Success: FetchSucceeded(); break;
    case FetchInfo::Status::Pending: Log::Info("Latest Fetch call still pending."); break;
    case FetchInfo::Status::Failure:
      if (info.reason == FetchInfo::FailureReason::Throttled) {
        Log::Info("Fetch throttled until " + ThrottleEndText(info.throttledEndTime));
      } else if (info.reason == FetchInfo::FailureReason::Error) {
        Log::Info("Fetch failed for unknown reason");
      }
      break;
  }
}

void AnalyticsManager::FetchSucceeded() {
  Log::Info("Fetch completed Success!");
  // Fetched values take effect on activation, so this comes before the reads below.
  Service()->Activate();
  SetUserProperty("test_segment", GetStringData("test_segment"));
  // Replaces what InitAds copied earlier. Ads already running follow the new delays from their
  // next pacing check.
  adDelays.interstitial_rv_delay = GetDoubleValue("interstitial_rv_delay");
  adDelays.interstitial_delay = GetDoubleValue("interstitial_delay");
}

void AnalyticsManager::OnButtonClick(const std::string& name) { LogEvent("button_click", StringParameters{{"ui_name", name}}); }

void AnalyticsManager::OnStartLevel(const std::string& levelID) {
  lastPlay = Now();
  countAction = 0;
  const std::string key = kLevelKeyPrefix + levelID;
  // A level never started reads as -1, so its first start reports retry 0 and the second reports
  // 1. The number is stored below, and later events of the same attempt read it back through
  // LevelRetry.
  const int retry = world().prefs().GetInt(key, -1) + 1;
  LogEvent("level_start", StringParameters{{"level_id", levelID}, {"level_retry", std::to_string(retry)}});
  world().prefs().SetInt(key, retry);
  // Raised in memory only; OnEndLevel stores it. A count of 7 becomes 8 here and is saved as 8
  // when the level ends.
  ++gameCount;
}

void AnalyticsManager::OnEndLevel(const std::string& levelID, const std::string& result) {
  // Numbers need the mixed parameter type. That overload sends the values as they are, so spaces
  // in the result text are kept, unlike in the string-only events.
  LogEvent("level_end", std::vector<AnalyticsParameter>{{"level_id", levelID},
                                                        {"level_retry", LevelRetry(levelID)},
                                                        {"result", result},
                                                        Number("ingame_action_count", countAction),
                                                        {"ingame_duration", SecondsSinceLastPlay()}});
  world().prefs().SetInt("gameCount", gameCount);
  SetUserProperty("game_count", std::to_string(gameCount));
}

void AnalyticsManager::OnLevelWin(const std::string& levelID) { SendLevelEvent("level_win", levelID); }

void AnalyticsManager::OnLevelLose(const std::string& levelID) { SendLevelEvent("level_lose", levelID); }

void AnalyticsManager::SendLevelEvent(const std::string& eventName, const std::string& levelID) {
  LogEvent(eventName, StringParameters{{"level_id", levelID}, {"level_retry", LevelRetry(levelID)}});
}

void AnalyticsManager::OnIngameAction(const std::string& levelID, const std::string& action) {
  // Counted before the event is built, so the first action of a level has index 1. The cast to
  // long keeps decimals out of the text: a third action "fire" is sent as "fire_3".
  ++countAction;
  LogEvent("ingame_action", std::vector<AnalyticsParameter>{{"level_id", levelID},
                                                            {"level_retry", LevelRetry(levelID)},
                                                            {"ingame_duration", SecondsSinceLastPlay()},
                                                            {"action_index", action + "_" + std::to_string(static_cast<long>(countAction))}});
}

void AnalyticsManager::OnIngameDie(const std::string& levelID) {
  LogEvent("ingame_die", std::vector<AnalyticsParameter>{
                             {"level_id", levelID}, {"level_retry", LevelRetry(levelID)}, {"ingame_duration", SecondsSinceLastPlay()}});
}

void AnalyticsManager::OnPrepareLevel(const std::string& levelID) { LogEvent("prepare_level", StringParameters{{"level_id", levelID}}); }

void AnalyticsManager::OnPopupShow(const std::string& name) { LogEvent("popup_show", StringParameters{{"ui_name", name}}); }

void AnalyticsManager::OnPopupClose(const std::string& name) { LogEvent("popup_close", StringParameters{{"ui_name", name}}); }

// The location is whatever currentScene holds at that moment; this class does not update it.
void AnalyticsManager::OnBannerShow() { LogEvent("ad_banner_show", StringParameters{{"location", currentScene}}); }

void AnalyticsManager::SendAdEvent(const std::string& eventName, const std::string& scene, const std::string& button) {
  LogEvent(eventName, StringParameters{{"location", scene}, {"button_name", button}});
}

void AnalyticsManager::OnInterAdsShow(const std::string& scene, const std::string& button) {
  SendAdEvent("ad_interstitial_show", scene, button);
}

// AdsManager calls this after an interstitial closes, so the counter covers closed ads and not
// requested ones.
void AnalyticsManager::OnInterAdsSucess(const std::string& scene, const std::string& button) {
  SendAdEvent("ad_interstitial_success", scene, button);
  CountWatched(interadsWatched, "interadsWatched", "inter_watched");
}

void AnalyticsManager::OnInterAdsFail(const std::string& scene, const std::string& button) {
  SendAdEvent("ad_interstitial_fail", scene, button);
}

void AnalyticsManager::OnRewardAdsClick(const std::string& scene, const std::string& button) { SendAdEvent("ad_rv_click", scene, button); }

// Called when the reward is earned, which may be before the video is closed.
void AnalyticsManager::OnRewardAdsSuccess(const std::string& scene, const std::string& button) {
  SendAdEvent("ad_rv_success", scene, button);
  CountWatched(rewardadsWatced, "rewardadsWatced", "rv_watched");
}

void AnalyticsManager::OnRewardAdsFail(const std::string& scene, const std::string& button) { SendAdEvent("ad_rv_fail", scene, button); }

// Sends the new total and not the step: a counter at 4 is stored and reported as 5. The total is
// saved even when the property is dropped, so the next one sent is still right.
void AnalyticsManager::CountWatched(int& counter, const char* key, const char* property) {
  ++counter;
  world().prefs().SetInt(key, counter);
  SetUserProperty(property, std::to_string(counter));
}

void AnalyticsManager::OnRewardAdsSkip() { LogEvent("ad_rv_skip"); }

void AnalyticsManager::OnAdsRetry() { LogEvent("ad_retry"); }

void AnalyticsManager::OnResourceChange(const std::string& currencyType, const std::string& change_type,
                                        const std::string& changeValue, const std::string& changeReson) {
  LogEvent("resource_change", StringParameters{{"currency_type", currencyType},
                                               {"change_type", change_type},
                                               {"change_value", changeValue},
                                               {"change_reason", changeReson}});
}

// The splash asks only once the service is ready, so this goes straight to it.
void AnalyticsManager::OnSplashToHome() {
  // The difference is taken in double precision and narrowed afterwards: 3.25 minus a start of 0.5
  // gives 2.75 seconds.
  const float loadingTime = static_cast<float>(Now() - startTime);
  LogEvent("splash_to_home", std::vector<AnalyticsParameter>{Number("loading_time", loadingTime)});
}

// The vector type is spelled out because a bare {} would fit both overloads and be ambiguous.
void AnalyticsManager::LogEvent(const std::string& eventName) { LogEvent(eventName, std::vector<AnalyticsParameter>{}); }

void AnalyticsManager::LogEvent(const std::string& eventName, const StringParameters& parameters) {
  std::vector<AnalyticsParameter> sent;
  sent.reserve(parameters.size());
  // Names and values both lose their spaces here. The copied list then goes to the mixed overload,
  // which holds the check for readiness.
  for (const auto& [name, value] : parameters) sent.push_back({WithoutSpaces(name), WithoutSpaces(value)});
  LogEvent(eventName, sent);
}

void AnalyticsManager::LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) {
  // The single gate for events. isInited is set only after the service has been installed, so the
  // pointer below is used without a null check.
  if (!isInited) return;
  Service()->LogEvent(WithoutSpaces(eventName), parameters);
}

void AnalyticsManager::SetUserProperty(const std::string& name, const std::string& value) {
  // Name and value go out unchanged; spaces are removed only for events.
  if (isInited) Service()->SetUserProperty(name, value);
}

// A negative amount lowers the total, as AddCoinConsume relies on, and no lower limit is applied.
void AnalyticsManager::AddCoin(int ammount) {
  cointTotal += ammount;
  world().prefs().SetInt("coinTotal", cointTotal);
  SetUserProperty("coin", std::to_string(cointTotal));
}

void AnalyticsManager::AddCoinConsume(int ammount) {
  coinConsumed += ammount;
  world().prefs().SetInt("coinConsumed", coinConsumed);
  // Spending also goes through the coin total: consuming 30 from a total of 100 leaves 70 there
  // and adds 30 to coinConsumed. Both properties are sent.
  AddCoin(-ammount);
  SetUserProperty("coin_consumed", std::to_string(coinConsumed));
}

void AnalyticsManager::SetBestLevel(const std::string& level) {
  // Stored as given, without comparing it with the previous level; the choice is the caller's.
  bestlevel = level;
  world().prefs().SetString("bestlevel", bestlevel);
  SetUserProperty("best_level", bestlevel);
}

std::string AnalyticsManager::LevelRetry(const std::string& levelID) const {
  // The fallback here is 0, not the -1 of OnStartLevel: a level without a stored start is reported
  // as retry 0.
  return std::to_string(world().prefs().GetInt(kLevelKeyPrefix + levelID, 0));
}

// Measured from lastPlay, which OnStartLevel sets; before any level has started that is 0, so the
// result is the clock's own reading.
double AnalyticsManager::SecondsSinceLastPlay() const { return static_cast<double>(static_cast<float>(Now() - lastPlay)); }

// The real-time clock of the run: it goes on while the game's time is stopped, as a wall clock does.
double AnalyticsManager::Now() const { return world().time().unscaledTimeAsDouble(); }

Analytics* AnalyticsManager::Service() const { return Analytics::Of(world()); }

}  // namespace grombolt

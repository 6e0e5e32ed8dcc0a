/*
 * Runs the analytics controller against a fake service and checks the events, user properties and
 * stored settings it produces. A launch saves the settings, destroys the world and builds a new
 * one on the same file, so counts can be followed from launch to launch while the fake starts
 * empty each time. Nothing is sent until the service reports its dependencies available; that
 * report also starts the remote configuration fetch, whose outcome the test delivers by calling
 * the stored callback. The ad delays are static and shared by all worlds, so each launch resets
 * them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>

#include "FakeAnalytics.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/services/AnalyticsManager.h"

namespace grombolt {
namespace {

constexpr float kFrame = 0.02f;

// One launch after another on the same stored settings, each with the controller of the launch
// scene talking to a fake service.
class AnalyticsManagerTest : public ::testing::Test {
 protected:
  // Process id and counter make the folder unique, so neither test processes running side by side
  // nor successive fixtures in one process read each other's settings.
  AnalyticsManagerTest() {
    static std::atomic<int> counter{0};
    folder_ = std::filesystem::temp_directory_path() /
              ("grombolt-analytics-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(folder_);
    Launch();
  }
  ~AnalyticsManagerTest() override {
    // The world goes first, so nothing still using the settings file outlives its folder.
    world_.reset();
    std::filesystem::remove_all(folder_);
  }

  // The order matters: settings are saved while the old world exists, and that world is destroyed
  // before the new controller is added, since a second controller beside a living one removes
  // itself. On the first call there is no world to save. The service is not ready on return, and
  // pointers into the previous world are no longer valid.
  void Launch() {
    if (world_) world_->prefs().Save();
    world_.reset();
    AnalyticsManager::adDelays = {};
    WorldSettings settings;
    settings.prefsFile = folder_ / "prefs.json";
    world_ = std::make_unique<World>(settings);
    service_ = &world_->AddSystem(std::make_unique<FakeAnalytics>());
    Object& object = world_->CreateObject("Analytics");
    manager_ = &object.AddComponent<AnalyticsManager>();
    manager_->bundleVersionCode = 42;
  }
  // The service reports its dependencies available.
  void LaunchReady() {
    Launch();
    service_->dependencyCheck(DependencyStatus::Available);
  }
  void StepSeconds(float seconds) {
    // Adding a half rounds to the nearest frame: 1.5 seconds at 0.02 gives 75 frames even if the
    // float division lands just below.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world_->Step(kFrame);
  }
  // Reads only the present launch's fake, so events of earlier launches do not appear.
  std::vector<std::string> Sent(const std::string& event, const std::string& parameter) const {
    std::vector<std::string> texts;
    for (const auto& sent : service_->Named(event)) texts.push_back(sent.Text(parameter));
    return texts;
  }

  std::filesystem::path folder_;
  std::unique_ptr<World> world_;
  FakeAnalytics* service_ = nullptr;
  AnalyticsManager* manager_ = nullptr;
};

using Texts = std::vector<std::string>;

TEST_F(AnalyticsManagerTest, EventsBeforeTheServiceIsReadyAreDroppedNotQueued) {
  manager_->OnButtonClick("mainMenu_play");
  manager_->OnStartLevel("0.0");
  manager_->SetUserProperty("coin", "5");
  EXPECT_FALSE(manager_->isInited);
  EXPECT_TRUE(service_->events.empty());

  service_->dependencyCheck(DependencyStatus::Available);
  EXPECT_TRUE(manager_->isInited);
  // SessionStart is the only event, so neither the click nor the level start made before readiness
  // was kept for later; the coin property is lost in the same way.
  ASSERT_EQ(service_->events.size(), 1u);
  EXPECT_EQ(service_->events[0].name, "SessionStart");
  EXPECT_TRUE(service_->PropertyValues("coin").empty());

  manager_->OnButtonClick("mainMenu_play");
  EXPECT_EQ(Sent("button_click", "ui_name"), Texts{"mainMenu_play"});
}

TEST_F(AnalyticsManagerTest, AnUnavailableServiceSendsNothingAndSaysWhy) {
  LogCapture log;
  service_->dependencyCheck(DependencyStatus::UnavailableMissing);
  manager_->OnButtonClick("mainMenu_play");
  EXPECT_FALSE(manager_->isInited);
  EXPECT_TRUE(service_->events.empty());
  // No fetch of the remote configuration is begun either.
  EXPECT_TRUE(service_->fetchExpirations.empty());
  EXPECT_TRUE(log.Contains("Could not resolve all analytics dependencies: unavailable missing"));
}

TEST_F(AnalyticsManagerTest, SpacesLeaveNamesAndStringValues) {
  service_->dependencyCheck(DependencyStatus::Available);
  manager_->OnButtonClick("main menu");
  manager_->LogEvent("my event", AnalyticsManager::StringParameters{{"ui name", " a b "}});
  manager_->LogEvent("typed event", std::vector<AnalyticsParameter>{{"kept name", 1.5}});

  // The first of the four is SessionStart, so the three events logged here begin at index 1.
  ASSERT_EQ(service_->events.size(), 4u);
  EXPECT_EQ(service_->events[1].Text("ui_name"), "mainmenu");
  EXPECT_EQ(service_->events[2].name, "myevent");
  EXPECT_EQ(service_->events[2].Text("uiname"), "ab");
  // Typed parameters keep their names as given; only the event's name loses its spaces.
  EXPECT_EQ(service_->events[3].name, "typedevent");
  EXPECT_EQ(service_->events[3].Text("kept name"), "1.5");
}

// The first start stores 0 and each further one adds 1, so three starts of 0.3 report 0, 1 and 2.
// End and win report the stored 2 without changing it, and 0.4 begins its own count at 0.
TEST_F(AnalyticsManagerTest, EachStartOfALevelCountsARetryThatItsEndAndWinReport) {
  service_->dependencyCheck(DependencyStatus::Available);
  for (int start = 0; start < 3; ++start) manager_->OnStartLevel("0.3");
  manager_->OnEndLevel("0.3", "win");
  manager_->OnLevelWin("0.3");
  manager_->OnStartLevel("0.4");

  EXPECT_EQ(Sent("level_start", "level_retry"), (Texts{"0", "1", "2", "0"}));
  EXPECT_EQ(Sent("level_start", "level_id"), (Texts{"0.3", "0.3", "0.3", "0.4"}));
  EXPECT_EQ(Sent("level_end", "level_retry"), Texts{"2"});
  EXPECT_EQ(Sent("level_end", "result"), Texts{"win"});
  EXPECT_EQ(Sent("level_win", "level_retry"), Texts{"2"});
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(world_->prefs().GetInt("Level0.3", -1), 2);
}

TEST_F(AnalyticsManagerTest, RetriesAndGameCountLastAcrossLaunches) {
  LaunchReady();
  manager_->OnStartLevel("0.0");
  manager_->OnEndLevel("0.0", "lose");
  LaunchReady();
  manager_->OnStartLevel("0.0");
  manager_->OnEndLevel("0.0", "win");

  EXPECT_EQ(Sent("level_start", "level_retry"), Texts{"1"});
  // The property is sent once in this launch and already stands at 2, so the count continued from
  // the stored value.
  EXPECT_EQ(service_->PropertyValues("game_count"), Texts{"2"});
  EXPECT_EQ(world_->prefs().GetInt("gameCount"), 2);
}

// Co-op starts as "Coop" and ends as "coop": the end reads a key nothing writes.
TEST_F(AnalyticsManagerTest, CoopEndsReadTheirOwnNeverWrittenCount) {
  service_->dependencyCheck(DependencyStatus::Available);
  manager_->OnStartLevel("Coop");
  manager_->OnStartLevel("Coop");
  manager_->OnEndLevel("coop", "win");
  EXPECT_EQ(Sent("level_start", "level_retry"), (Texts{"0", "1"}));
  EXPECT_EQ(Sent("level_end", "level_retry"), Texts{"0"});
}

// Starting a level resets both the action number and the clock: the first pause of 0.1 is pause_1
// at 0 seconds, although 0.0 had reached pause_2 at 3. The end of a level reports the number of
// its actions, here 2.
TEST_F(AnalyticsManagerTest, ActionsAreNumberedWithinALevelAndTimedFromItsStart) {
  service_->dependencyCheck(DependencyStatus::Available);
  manager_->OnStartLevel("0.0");
  StepSeconds(2);
  manager_->OnIngameAction("0.0", "pause");
  world_->time().SetTimeScale(0);  // a paused battle's clock goes on
  StepSeconds(1);
  manager_->OnIngameAction("0.0", "pause");
  manager_->OnEndLevel("0.0", "win");
  manager_->OnStartLevel("0.1");
  manager_->OnIngameAction("0.1", "pause");

  EXPECT_EQ(Sent("ingame_action", "action_index"), (Texts{"pause_1", "pause_2", "pause_1"}));
  EXPECT_EQ(Sent("ingame_action", "ingame_duration"), (Texts{"2", "3", "0"}));
  EXPECT_EQ(Sent("level_end", "ingame_action_count"), Texts{"2"});
  EXPECT_EQ(Sent("level_end", "ingame_duration"), Texts{"3"});
}

TEST_F(AnalyticsManagerTest, TheFirstOpenVersionIsReportedOnTheFirstReadyLaunchOnly) {
  Launch();  // a launch whose service never becomes ready does not count
  LaunchReady();
  EXPECT_EQ(service_->PropertyValues("first_open_version"), Texts{"42"});
  LaunchReady();
  // The version is reported once per install, so the second ready launch sends none, though it
  // still sends its own SessionStart.
  EXPECT_TRUE(service_->PropertyValues("first_open_version").empty());
  EXPECT_EQ(service_->Named("SessionStart").size(), 1u);
}

// The first launch stores one video and one interstitial. The second launch adds a video, so
// rv_watched goes from 1 to 2 while the interstitial count stays at 1, which shows that the two
// are kept apart.
TEST_F(AnalyticsManagerTest, WatchedAdsAreCountedStoredAndReported) {
  LaunchReady();
  manager_->OnRewardAdsSuccess("mainmenu", "rewardVideo");
  manager_->OnInterAdsSucess("ingame", "next");
  LaunchReady();
  manager_->OnRewardAdsSuccess("ingame", "rewardVideox2");

  EXPECT_EQ(service_->PropertyValues("rv_watched"), Texts{"2"});
  // The key's spelling is what the stored settings use; changing it would start players' counts
  // again from zero.
  EXPECT_EQ(world_->prefs().GetInt("rewardadsWatced"), 2);
  EXPECT_EQ(world_->prefs().GetInt("interadsWatched"), 1);
  EXPECT_EQ(Sent("ad_rv_success", "button_name"), Texts{"rewardVideox2"});
}

// The total starts at 100: adding 20 reports 120 and spending 30 reports 90, which is also what is
// stored. Spending is added up separately as coin_consumed.
TEST_F(AnalyticsManagerTest, CoinsAndBestLevelAreStoredAndReported) {
  service_->dependencyCheck(DependencyStatus::Available);
  manager_->AddCoin(20);
  manager_->AddCoinConsume(30);
  manager_->SetBestLevel("1.2");
  EXPECT_EQ(service_->PropertyValues("coin"), (Texts{"120", "90"}));
  EXPECT_EQ(service_->PropertyValues("coin_consumed"), Texts{"30"});
  EXPECT_EQ(world_->prefs().GetInt("coinTotal"), 90);
  EXPECT_EQ(world_->prefs().GetString("bestlevel"), "1.2");
}

TEST_F(AnalyticsManagerTest, TheLoadingTimeCountsFromTheControllersStart) {
  service_->dependencyCheck(DependencyStatus::Available);
  // The 75 frames played after the controller was created are the whole loading time reported.
  StepSeconds(1.5f);
  manager_->OnSplashToHome();
  EXPECT_EQ(Sent("splash_to_home", "loading_time"), Texts{"1.5"});
}

// The whole second object is gone after a frame, not just its component, and the first controller
// stays the instance. The single SessionStart shows that the newcomer opened no session.
TEST_F(AnalyticsManagerTest, ASecondControllerRemovesItself) {
  service_->dependencyCheck(DependencyStatus::Available);
  Object& second = world_->CreateObject("Analytics2");
  second.AddComponent<AnalyticsManager>();
  world_->Step(kFrame);
  EXPECT_EQ(AnalyticsManager::instance(), manager_);
  EXPECT_EQ(world_->Find("Analytics2"), nullptr);
  EXPECT_EQ(service_->Named("SessionStart").size(), 1u);
}

// One way a fetch can end: the outcome handed to the callback, the details the service then gives,
// pieces of text the log must contain, and whether the fetched values take effect.
struct FetchCase {
  const char* name;
  FetchOutcome outcome;
  FetchInfo info;
  std::vector<const char*> logged;
  bool applied;
};

// Both the outcome and the status must be good for values to apply: the pending case completes,
// yet leaves the delays at 45.
TEST_F(AnalyticsManagerTest, OnlyASuccessfulFetchUpdatesTheAdDelays) {
  // The time depends on when the test runs, so the throttled case looks in the log only for the
  // "20" that begins the year.
  const auto throttledUntil = std::chrono::system_clock::now() + std::chrono::minutes(30);
  const FetchCase cases[] = {
      {"success", FetchOutcome::Completed, {FetchInfo::Status::Success, {}, {}},
       {"Fetch completed successfully!", "Fetch completed Success!"}, true},
      {"pending", FetchOutcome::Completed, {FetchInfo::Status::Pending, {}, {}}, {"Latest Fetch call still pending."}, false},
      {"throttled", FetchOutcome::Faulted, {FetchInfo::Status::Failure, FetchInfo::FailureReason::Throttled, throttledUntil},
       {"Fetch encountered an error.", "Fetch throttled until 20"}, false},
      {"error", FetchOutcome::Faulted, {FetchInfo::Status::Failure, FetchInfo::FailureReason::Error, {}},
       {"Fetch encountered an error.", "Fetch failed for unknown reason"}, false},
      {"canceled", FetchOutcome::Canceled, {FetchInfo::Status::Failure, FetchInfo::FailureReason::None, {}}, {"Fetch canceled."}, false},
  };
  for (const FetchCase& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    // A new launch for each case puts the static delays back to 45; without it, the 30 and 20
    // applied by the success case would still be there in the later ones. The log capture is
    // opened before it to catch the start of the fetch.
    LaunchReady();
    EXPECT_TRUE(log.Contains("Fetching Data"));
    ASSERT_TRUE(service_->fetch);
    EXPECT_EQ(service_->fetchExpirations, std::vector<std::chrono::seconds>{std::chrono::seconds(0)});
    EXPECT_EQ(AnalyticsManager::GetDoubleValue("interstitial_delay"), 45);
    // The new values wait in the fake until the callback runs, so the 45 read above is the
    // registered default.
    service_->fetched = {{"interstitial_delay", 30.0}, {"interstitial_rv_delay", 20.0}, {"test_segment", std::string("b")}};
    service_->info = c.info;
    service_->fetch(c.outcome);

    for (const char* line : c.logged) EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(AnalyticsManager::adDelays.interstitial_delay, c.applied ? 30 : 45);
    EXPECT_EQ(AnalyticsManager::adDelays.interstitial_rv_delay, c.applied ? 20 : 45);
    // The segment becomes a user property only along with the applied values, so a failed fetch
    // sends none.
    EXPECT_EQ(service_->PropertyValues("test_segment"), c.applied ? Texts{"b"} : Texts{});
  }
}

TEST_F(AnalyticsManagerTest, TheGameRegistersItsRemoteDefaults) {
  service_->dependencyCheck(DependencyStatus::Available);
  EXPECT_EQ(AnalyticsManager::GetDoubleValue("interstitial_rv_delay"), 45);
  EXPECT_FALSE(AnalyticsManager::GetBoolData("enablePowerBoxInBattle"));
  // The false read above could also come from a key that was never registered, so the registration
  // itself is checked here.
  EXPECT_EQ(service_->defaults.count("enablePowerBoxInBattle"), 1u);
  EXPECT_EQ(AnalyticsManager::GetStringData("test_segment"), "");
}

}  // namespace
}  // namespace grombolt

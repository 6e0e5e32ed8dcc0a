/*
 * Drives the desktop analytics service against real files in a temporary folder and, where a
 * network is needed, against a test HTTP server. A test first writes the settings or remote
 * configuration, then constructs the service, uses it and reads the resulting files and log back.
 * Completions travel through the MainThread queue, so whoever waits for one has to drain that
 * queue or step a world. Several tests end the service in an inner block before they look at what
 * it left on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "TestHttpServer.h"
#include "backends/analytics/DesktopAnalytics.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/services/AnalyticsManager.h"

namespace grombolt {
namespace {

// A bound on the drains of a wait, so that a completion that never comes fails instead of hanging.
constexpr long kMostDrains = 10'000'000;

class DesktopAnalyticsTest : public ::testing::Test {
 protected:
  DesktopAnalyticsTest() {
    static std::atomic<int> counter{0};
    // The process id keeps test processes that run side by side apart, and the counter does the
    // same for the tests of one process.
    data_ = std::filesystem::temp_directory_path() /
            ("grombolt-desktop-analytics-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(data_);
  }
  ~DesktopAnalyticsTest() override {
    // With an error_code a failed removal is reported in the argument instead of thrown; an
    // exception leaving this destructor would end the whole test run.
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
  }

  std::filesystem::path Folder() const { return data_ / DesktopAnalytics::kFolder; }
  // Takes raw text rather than JSON so that a test can also store a broken configuration. It makes
  // the folder itself because it runs before a service exists. The stream is a temporary, so the
  // file is closed when the statement ends.
  void WriteRemoteConfig(const std::string& text) const {
    std::filesystem::create_directories(Folder());
    std::ofstream(Folder() / DesktopAnalytics::kRemoteConfigFile) << text;
  }
  void WriteSettings(const nlohmann::json& settings) const {
    std::filesystem::create_directories(Folder());
    std::ofstream(Folder() / DesktopAnalytics::kSettingsFile) << settings.dump();
  }
  // A missing file gives an empty vector, just as an empty file does. A line that is not JSON
  // throws out of parse and fails the test.
  std::vector<nlohmann::json> Lines(const char* file = DesktopAnalytics::kEventsFile) const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(Folder() / file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  // Drains the main thread's queue until `done` holds.
  template <class F>
  bool DrainUntil(F done) {
    // The condition is tested before each drain, so one that already holds costs nothing, and the
    // yield lets a worker thread get on with its work. It is asked once more after the loop so
    // that the last drain counts too.
    for (long i = 0; i < kMostDrains && !done(); ++i) {
      mainThread_.Drain();
      std::this_thread::yield();
    }
    return done();
  }
  // Runs a fetch to its end with a zero expiration. Pending is expected before the first drain, so
  // even a throttled fetch has to answer through the queue and not from inside Fetch. If no answer
  // comes, the expectation has failed and value_or still gives the caller an outcome.
  FetchOutcome FetchNow(DesktopAnalytics& service) {
    std::optional<FetchOutcome> outcome;
    service.Fetch(std::chrono::seconds(0), [&](FetchOutcome o) { outcome = o; });
    EXPECT_EQ(service.lastFetchInfo().status, FetchInfo::Status::Pending);
    EXPECT_TRUE(DrainUntil([&] { return outcome.has_value(); }));
    return outcome.value_or(FetchOutcome::Canceled);
  }

  std::filesystem::path data_;
  MainThread mainThread_;
};

// Two services, one after the other, write to the same folder. The second has to append: its line
// comes third, after the two of the first.
TEST_F(DesktopAnalyticsTest, EventsAndPropertiesAreAppendedAsStampedJsonLines) {
  {
    DesktopAnalytics service(data_, mainThread_);
    std::optional<DependencyStatus> status;
    service.CheckAndFixDependencies([&](DependencyStatus s) { status = s; });
    ASSERT_TRUE(DrainUntil([&] { return status.has_value(); }));
    EXPECT_EQ(*status, DependencyStatus::Available);
    const AnalyticsParameter parameters[] = {{"level_id", std::string("0.3")}, {"result", std::string("win")}, {"ingame_duration", 2.5}};
    service.LogEvent("level_end", parameters);
    service.SetUserProperty("game_count", "4");
  }
  // This service lives for one statement, so its line has to be in the file by the time Lines
  // reads it.
  DesktopAnalytics(data_, mainThread_).LogEvent("SessionStart", {});

  const std::vector<nlohmann::json> lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "level_end");
  EXPECT_EQ(lines[0]["parameters"]["level_id"], "0.3");
  EXPECT_EQ(lines[0]["parameters"]["ingame_duration"], 2.5);
  // The parameters in the order sent, for whoever reads the file by eye.
  std::ifstream in(Folder() / DesktopAnalytics::kEventsFile);
  // The raw text is searched because nlohmann::json sorts the keys of an object by default.
  // Parsed, ingame_duration would come first, although it was sent last.
  std::string first;
  std::getline(in, first);
  EXPECT_LT(first.find("level_id"), first.find("result"));
  EXPECT_LT(first.find("result"), first.find("ingame_duration"));
  EXPECT_EQ(lines[1]["userProperty"], "game_count");
  EXPECT_EQ(lines[1]["value"], "4");
  EXPECT_EQ(lines[2]["event"], "SessionStart");
  EXPECT_TRUE(lines[2]["parameters"].empty());
  // Compares the length only, 24 characters, which pins the form down to the milliseconds and the
  // Z without depending on the clock.
  for (const auto& line : lines) EXPECT_EQ(line["time"].get<std::string>().size(), std::string("2026-12-24T01:09:18.123Z").size());
}

TEST_F(DesktopAnalyticsTest, TheDependencyCheckAnswersOnTheMainThreadOnly) {
  DesktopAnalytics service(data_, mainThread_);
  std::optional<std::thread::id> answeredOn;
  service.CheckAndFixDependencies([&](DependencyStatus) { answeredOn = std::this_thread::get_id(); });
  // Nothing has drained the queue yet, so the answer must still be missing, however quickly the
  // check itself was done.
  EXPECT_FALSE(answeredOn);
  ASSERT_TRUE(DrainUntil([&] { return answeredOn.has_value(); }));
  EXPECT_EQ(*answeredOn, std::this_thread::get_id());
  EXPECT_TRUE(std::filesystem::is_directory(Folder()));
}

// The data folder given is a regular file, so no directory can be made beneath it. The service
// still has to answer the check, and the log has to name the path that failed.
TEST_F(DesktopAnalyticsTest, AFolderThatCannotBeMadeLeavesTheServiceUnavailable) {
  std::ofstream(data_ / "blocked") << "a file where the data folder should be";
  LogCapture log;
  DesktopAnalytics service(data_ / "blocked", mainThread_);
  std::optional<DependencyStatus> status;
  service.CheckAndFixDependencies([&](DependencyStatus s) { status = s; });
  ASSERT_TRUE(DrainUntil([&] { return status.has_value(); }));
  EXPECT_NE(*status, DependencyStatus::Available);
  EXPECT_TRUE(log.Contains((data_ / "blocked" / "analytics").string()));
}

// The key interstitial_delay goes from its default 45 to the fetched 30 only at Activate; the
// completed fetch alone must not change what the getters answer.
TEST_F(DesktopAnalyticsTest, FetchedValuesAnswerOnlyOnceActivated) {
  WriteRemoteConfig(R"({"interstitial_delay": 30, "test_segment": "b", "enablePowerBoxInBattle": true})");
  DesktopAnalytics service(data_, mainThread_);
  service.SetDefaults({{"interstitial_delay", 45.0}, {"enablePowerBoxInBattle", false}});
  EXPECT_EQ(FetchNow(service), FetchOutcome::Completed);
  EXPECT_EQ(service.lastFetchInfo().status, FetchInfo::Status::Success);
  EXPECT_EQ(service.GetDouble("interstitial_delay"), 45);
  service.Activate();
  EXPECT_EQ(service.GetDouble("interstitial_delay"), 30);
  EXPECT_EQ(service.GetString("test_segment"), "b");
  EXPECT_TRUE(service.GetBool("enablePowerBoxInBattle"));
}

// One value of the configuration file and what each getter has to make of it.
struct Conversion {
  const char* value;  // as the file holds it
  double asDouble;
  bool asBool;
  const char* asString;
};

// The quotes decide much of the result. The number 12.5 is true as a bool, while the text "12.5"
// is false; the bare true reads as 1, while the text "true" reads as 0. Text counts as a number
// only as a whole, so "12 apples" gives 0 and not 12.
TEST_F(DesktopAnalyticsTest, ValuesReadAsEveryType) {
  const Conversion conversions[] = {
      {"12.5", 12.5, true, "12.5"},      {"0", 0, false, "0"},          {R"("12.5")", 12.5, false, "12.5"},
      {R"("true")", 0, true, "true"},    {R"("1")", 1, true, "1"},      {R"("12 apples")", 0, false, "12 apples"},
      {"true", 1, true, "true"},         {"false", 0, false, "false"},
  };
  for (const Conversion& c : conversions) {
    SCOPED_TRACE(c.value);
    // The value is spliced in as it stands, so one that brings its own quotes stays a JSON string:
    // {"key": "12.5"}.
    WriteRemoteConfig(std::string(R"({"key": )") + c.value + "}");
    DesktopAnalytics service(data_, mainThread_);
    FetchNow(service);
    service.Activate();
    EXPECT_EQ(service.GetDouble("key"), c.asDouble);
    EXPECT_EQ(service.GetBool("key"), c.asBool);
    EXPECT_EQ(service.GetString("key"), c.asString);
    EXPECT_EQ(service.GetString("missing"), "");
  }
}

TEST_F(DesktopAnalyticsTest, ABrokenConfigurationFailsTheFetchNamingFileAndKey) {
  // Three stages of failure, each with the words the log must contain: text that does not parse,
  // JSON that is not an object, and an object with a value of an unusable type.
  const std::pair<const char*, const char*> broken[] = {
      {"{not json", "not JSON"}, {"[1, 2]", "expected an object"}, {R"({"delays": [1]})", "key \"delays\""}};
  for (const auto& [text, reason] : broken) {
    SCOPED_TRACE(text);
    WriteRemoteConfig(text);
    LogCapture log;
    DesktopAnalytics service(data_, mainThread_);
    service.SetDefaults({{"interstitial_delay", 45.0}});
    EXPECT_EQ(FetchNow(service), FetchOutcome::Faulted);
    EXPECT_EQ(service.lastFetchInfo().status, FetchInfo::Status::Failure);
    EXPECT_EQ(service.lastFetchInfo().reason, FetchInfo::FailureReason::Error);
    EXPECT_TRUE(log.Contains((Folder() / DesktopAnalytics::kRemoteConfigFile).string()));
    EXPECT_TRUE(log.Contains(reason));
    // Activating after a failed fetch must leave the default in place.
    service.Activate();
    EXPECT_EQ(service.GetDouble("interstitial_delay"), 45);
  }
}

TEST_F(DesktopAnalyticsTest, FetchesBeyondTheHourlyAllowanceAreThrottledUntilTheOldestIsAnHourOld) {
  DesktopAnalytics service(data_, mainThread_);
  const auto before = std::chrono::system_clock::now();
  // Uses up the allowance. No configuration file exists here, and these fetches are still expected
  // to complete.
  for (std::size_t i = 0; i < DesktopAnalytics::kFetchesPerHour; ++i) EXPECT_EQ(FetchNow(service), FetchOutcome::Completed);
  const auto after = std::chrono::system_clock::now();
  EXPECT_EQ(FetchNow(service), FetchOutcome::Faulted);
  const FetchInfo info = service.lastFetchInfo();
  EXPECT_EQ(info.reason, FetchInfo::FailureReason::Throttled);
  // The oldest fetch began between the two clock readings, so the throttle must end an hour after
  // some moment between them. With readings of 10:00:00 and 10:00:02, the end lies from 11:00:00
  // to 11:00:02.
  EXPECT_GE(info.throttledEndTime, before + std::chrono::hours(1));
  EXPECT_LE(info.throttledEndTime, after + std::chrono::hours(1));
}

TEST_F(DesktopAnalyticsTest, AFetchWithinTheCacheExpirationKeepsTheValuesItHas) {
  WriteRemoteConfig(R"({"interstitial_delay": 30})");
  DesktopAnalytics service(data_, mainThread_);
  EXPECT_EQ(FetchNow(service), FetchOutcome::Completed);
  // The file changes behind the service. The fetch that accepts values up to an hour old must
  // complete without picking up the 10, so the 30 is what gets activated.
  WriteRemoteConfig(R"({"interstitial_delay": 10})");
  std::optional<FetchOutcome> cached;
  service.Fetch(std::chrono::hours(1), [&](FetchOutcome o) { cached = o; });
  ASSERT_TRUE(DrainUntil([&] { return cached.has_value(); }));
  EXPECT_EQ(*cached, FetchOutcome::Completed);
  service.Activate();
  EXPECT_EQ(service.GetDouble("interstitial_delay"), 30);
  EXPECT_EQ(FetchNow(service), FetchOutcome::Completed);  // a zero expiration always asks anew
  service.Activate();
  EXPECT_EQ(service.GetDouble("interstitial_delay"), 10);
}

// The controller on the desktop service: ready a few frames after launch, the remote delays in use.
TEST_F(DesktopAnalyticsTest, TheControllerStartsTheServiceAndAppliesTheRemoteDelays) {
  WriteRemoteConfig(R"({"interstitial_delay": 30, "interstitial_rv_delay": 20})");
  // The delays are static and may still hold what another test applied. The loop below runs while
  // the value is 45, so it has to start from the defaults.
  AnalyticsManager::adDelays = {};
  WorldSettings settings;
  settings.dataFolder = data_;
  World world(settings);
  AnalyticsManager& manager = world.CreateObject("Analytics").AddComponent<AnalyticsManager>();
  // Here the world is stepped instead of draining mainThread_. The bound ends the loop if the
  // remote delay is never applied.
  for (long i = 0; i < kMostDrains && AnalyticsManager::adDelays.interstitial_delay == 45; ++i) world.Step(0.02);

  EXPECT_TRUE(manager.isInited);
  EXPECT_EQ(AnalyticsManager::adDelays.interstitial_delay, 30);
  EXPECT_EQ(AnalyticsManager::adDelays.interstitial_rv_delay, 20);
  const std::vector<nlohmann::json> lines = Lines();
  ASSERT_FALSE(lines.empty());
  // The configuration has no test_segment, yet the property is reported, and as the last line.
  EXPECT_EQ(lines.back()["userProperty"], "test_segment");
  bool sessionStarted = false;
  // Lines of user properties have no "event" key, so the lookup needs a fallback.
  for (const auto& line : lines) sessionStarted |= line.value("event", "") == "SessionStart";
  EXPECT_TRUE(sessionStarted);
}

// The event names of every batch the collector took, in the order they arrived.
std::vector<std::string> Delivered(const TestHttpServer& collector) {
  std::vector<std::string> names;
  for (const std::string& body : collector.bodies()) {
    // A body is a JSON array that mixes events and user properties. A property has no "event", so
    // its own name is taken instead.
    for (const nlohmann::json& line : nlohmann::json::parse(body)) names.push_back(line.value("event", line.value("userProperty", "")));
  }
  return names;
}

TEST_F(DesktopAnalyticsTest, ACollectorTakesTheEventsInBatchesAndTheQueueEmpties) {
  TestHttpServer collector;
  WriteSettings({{"collectorUrl", collector.url()}});
  {
    DesktopAnalytics service(data_, mainThread_);
    for (const char* name : {"SessionStart", "button_click", "level_start"}) service.LogEvent(name, {});
    service.SetUserProperty("game_count", "1");
    ASSERT_TRUE(collector.WaitForRequests(1));
    // How the four entries are split into requests is left open, so the loop counts names. If the
    // first request brings one and the second three, it waits once more and ends with requests at
    // 2.
    for (std::size_t requests = 1; Delivered(collector).size() < 4; ++requests) ASSERT_TRUE(collector.WaitForRequests(requests + 1));
  }
  EXPECT_EQ(Delivered(collector), (std::vector<std::string>{"SessionStart", "button_click", "level_start", "game_count"}));
  EXPECT_TRUE(Lines(DesktopAnalytics::kQueueFile).empty());
  EXPECT_EQ(Lines().size(), 4u);  // the local file keeps its copy
}

// The first run ends with both events refused and still in the queue file. The second run logs
// nothing itself, so what it sends can only come from that file.
TEST_F(DesktopAnalyticsTest, EventsACollectorRefusedAreSentByTheNextRun) {
  TestHttpServer collector;
  collector.Answer(503);
  WriteSettings({{"collectorUrl", collector.url()}});
  {
    LogCapture log;
    DesktopAnalytics service(data_, mainThread_);
    service.LogEvent("SessionStart", {});
    service.LogEvent("button_click", {});
    ASSERT_TRUE(collector.WaitForRequests(1));
  }
  EXPECT_EQ(Lines(DesktopAnalytics::kQueueFile).size(), 2u);

  collector.Answer(200);
  // The number of refused attempts is not fixed, so the requests so far are counted and the next
  // run is awaited as one more.
  const std::size_t refused = collector.bodies().size();
  {
    DesktopAnalytics service(data_, mainThread_);
    ASSERT_TRUE(collector.WaitForRequests(refused + 1));
  }
  const std::string resent = collector.bodies().back();
  EXPECT_EQ(nlohmann::json::parse(resent).size(), 2u);
  EXPECT_TRUE(Lines(DesktopAnalytics::kQueueFile).empty());
}

TEST_F(DesktopAnalyticsTest, TheCollectorsQueueKeepsTheNewestWithinItsBound) {
  std::filesystem::create_directories(Folder());
  const std::filesystem::path file = Folder() / DesktopAnalytics::kQueueFile;
  {
    LogCapture log;
    EventQueue queue(file, 10);
    for (int i = 0; i < 25; ++i) queue.Push(nlohmann::json{{"n", i}}.dump());
    // An upper bound rather than an exact size, since the queue may drop several old events at
    // once.
    EXPECT_LE(queue.size(), 10u);
    EXPECT_TRUE(log.Contains("oldest events are dropped"));
  }
  // Imitates a write that was cut short: no closing brace and no newline. Reopening has to skip
  // this line, so the newest event is 24 and not 25.
  std::ofstream(file, std::ios::app) << R"({"n": 25, "cut off by a cra)";
  EventQueue reopened(file, 10);
  // Asks for more than the bound allows, so everything kept is returned.
  const std::vector<std::string> kept = reopened.Front(100);
  ASSERT_FALSE(kept.empty());
  EXPECT_LE(kept.size(), 10u);
  EXPECT_EQ(nlohmann::json::parse(kept.back())["n"], 24);
  // Consecutive numbers ending at 24 show that events were dropped from the old end only and left
  // no gap.
  for (std::size_t i = 1; i < kept.size(); ++i) {
    EXPECT_EQ(nlohmann::json::parse(kept[i])["n"].get<int>(), nlohmann::json::parse(kept[i - 1])["n"].get<int>() + 1);
  }
}

TEST_F(DesktopAnalyticsTest, AConfigurationServerAnswersTheFetch) {
  TestHttpServer server;
  WriteSettings({{"remoteConfigUrl", server.url("/values")}});
  WriteRemoteConfig(R"({"interstitial_delay": 99})");  // the server is asked instead
  {
    server.Answer(200, R"({"interstitial_delay": 12})");
    DesktopAnalytics service(data_, mainThread_);
    EXPECT_EQ(FetchNow(service), FetchOutcome::Completed);
    service.Activate();
    EXPECT_EQ(service.GetDouble("interstitial_delay"), 12);
  }
  {
    server.Answer(503);
    LogCapture log;
    DesktopAnalytics service(data_, mainThread_);
    EXPECT_EQ(FetchNow(service), FetchOutcome::Faulted);
    EXPECT_EQ(service.lastFetchInfo().reason, FetchInfo::FailureReason::Error);
    EXPECT_TRUE(log.Contains(server.url("/values") + ": HTTP 503"));
  }
}

// The address points to a readable file that holds 99. Reading 0 afterwards shows that the file
// was used neither through the address nor as a fallback, and no default was set.
TEST_F(DesktopAnalyticsTest, OnlyWebAddressesAreAsked) {
  WriteRemoteConfig(R"({"interstitial_delay": 99})");
  WriteSettings({{"remoteConfigUrl", "file://" + (Folder() / DesktopAnalytics::kRemoteConfigFile).string()}});
  LogCapture log;
  DesktopAnalytics service(data_, mainThread_);
  EXPECT_EQ(FetchNow(service), FetchOutcome::Faulted);
  service.Activate();
  EXPECT_EQ(service.GetDouble("interstitial_delay"), 0);
}

}  // namespace
}  // namespace grombolt

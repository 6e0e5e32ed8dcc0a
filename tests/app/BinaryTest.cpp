#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include "RunProgram.h"

namespace grombolt {
namespace {

// Runs the real binary, with these environment settings in front.
RunResult Grombolt(const std::string& arguments, const std::string& environment = "") {
  return RunProgram(environment + " " + GROMBOLT_BINARY + " " + arguments);
}

// Runs the examples' binary: the same application with the demo kinds, on the examples' content.
RunResult Examples(const std::string& arguments) { return RunProgram(std::string(GROMBOLT_EXAMPLES) + " " + arguments); }

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class BinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("grombolt-binary-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "content" / "scenes");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Data() const { return " --headless --data " + (folder_ / "data").string(); }
  std::string Content() const { return " --content " + (folder_ / "content").string(); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / "content" / name) << text; }
  std::string Logged() const {
    std::ifstream log(folder_ / "data" / "log.txt");
    return {std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path folder_;
};

// Under --autoplay the bot plays the battle to its end, as fast as it can, and the game says how it
// went in one line of its own and quits cleanly.
TEST_F(BinaryTest, AutoplayPrintsOneResultLineAndQuits) {
  RunResult run = Grombolt("--autoplay --scene Sandbox --seed 2" + Data());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Count(run.output, "result: "), 1u) << run.output;
  std::smatch line;
  ASSERT_TRUE(std::regex_search(run.output, line, std::regex(R"((^|\n)result: (win|lose) level=(\w+) seed=(\d+) time=(\d+\.\d\d) health=(\d+) stars=(\d)\n)")))
      << run.output;
  EXPECT_EQ(line[2], "win");
  EXPECT_EQ(line[3], "Sandbox");
  EXPECT_EQ(line[4], "2");
  EXPECT_GT(std::stof(line[5]), 0);
  // The sandbox's targets never fire back: the tank ends at full health, worth three stars.
  EXPECT_EQ(line[6], "5");
  EXPECT_EQ(line[7], "3");
}

// A level started by name is played as if chosen from the level selection: with the in-battle
// menu beside it and reported as its own world and level (Desert3 is world 0, level 2).
TEST_F(BinaryTest, ALevelStartedByNameHasTheMenuAndItsPlaceInTheCampaign) {
  RunResult run = Grombolt("--autoplay --scene Desert3 --seed 1" + Data());
  EXPECT_EQ(run.status, 0) << run.output;
  std::string log = Logged();
  EXPECT_EQ(Count(log, "Scene MenuInGame loaded"), 1u) << log;
  EXPECT_TRUE(std::regex_search(log, std::regex(R"(Level 0\.2 ended: (win|lose))"))) << log;
}

// A scene without a battle never ends one: headless, the bot's run stops a little after the bot would
// have given up, says why and fails, rather than spinning on forever.
TEST_F(BinaryTest, AutoplayOnASceneWithoutABattleFails) {
  Write("project.json", R"({"scenes": ["Empty"]})");
  Write("scenes/Empty.json", R"({"objects": []})");
  RunResult run = Grombolt("--autoplay --scene Empty" + Data() + Content());
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_EQ(Count(run.output, "result: "), 0u) << run.output;
  EXPECT_NE(run.output.find("--autoplay: the scene \"Empty\" has no battle that ended"), std::string::npos) << run.output;
}

TEST_F(BinaryTest, DemoRunsToItsEndAndCountsRunsAcrossLaunches) {
  RunResult first = Examples("--scene Demo --frames 400 --seed 1" + Data());
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("Demo finished"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("run number 1"), std::string::npos);
  RunResult second = Examples("--scene Demo --frames 400 --seed 1" + Data());
  EXPECT_NE(second.output.find("run number 2"), std::string::npos) << second.output;
  EXPECT_NE(Logged().find("Demo finished"), std::string::npos);
}

// The terminal gets warnings and errors only; the info lines go to log.txt. Without a sound device
// one warning says so, instead of the sound library's own reports.
TEST_F(BinaryTest, TheTerminalShowsWarningsAndErrorsOnly) {
  // The second run finds the settings file of the first and logs reading it.
  for (int run = 0; run < 2; ++run) {
    RunResult headless = Grombolt("--scene Sandbox --frames 60" + Data());
    EXPECT_EQ(headless.status, 0);
    EXPECT_EQ(headless.output, "");
  }
  EXPECT_NE(Logged().find("[info] load OthersInfo"), std::string::npos) << Logged();

  std::string noDevice = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa AUDIODEV=nowhere";
  RunResult silent = Grombolt("--scene Sandbox --frames 5 --data " + (folder_ / "data").string(), noDevice);
  EXPECT_EQ(silent.status, 0) << silent.output;
  EXPECT_EQ(Count(silent.output, "the game is silent"), 1u) << silent.output;
  EXPECT_EQ(silent.output.find("ALSA lib"), std::string::npos) << silent.output;
  std::istringstream lines(silent.output);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_TRUE(line.starts_with("[warning] ") || line.starts_with("[error] ")) << line;
  }
}

TEST_F(BinaryTest, BadInputExitsWithTwoAndSaysWhere) {
  Write("project.json", R"({"scenes": ["Level", "Typo"]})");
  Write("scenes/Level.json", R"({"objects": [{"name": "Spawner", "components": [{"kind": "FollowCamera", "bLef": 1}]}]})");
  Write("scenes/Typo.json", R"({"objects": [)");
  struct Case {
    std::string arguments;
    std::string expected;
  } cases[] = {
      {"--scene Nowhere" + Content() + Data(), "\"Nowhere\" is not in the build list of project.json; its scenes: Level, Typo"},
      {"--scene Level" + Content() + Data(), "Level.json: object \"Spawner\", field \"bLef\""},
      {"--scene Typo" + Content() + Data(), "Typo.json: [json.exception.parse_error"},
      {"--frames 0" + Data(), "--frames"},
      {"--data /dev/null/sub --frames 1", "The data folder /dev/null/sub cannot be created"},
  };
  for (const Case& c : cases) {
    RunResult run = Grombolt(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.arguments << "\n" << run.output;
  }
  Write("project.json", R"({"scenes": ["Level"], "tags": "Hero"})");
  RunResult badProject = Grombolt(Content() + Data());
  EXPECT_EQ(badProject.status, 2);
  EXPECT_NE(badProject.output.find("project.json, field \"tags\""), std::string::npos) << badProject.output;
}

TEST_F(BinaryTest, OptionErrorsNameTheOptionOnce) {
  struct Case {
    std::string arguments;
    std::string option;
  } cases[] = {
      {"--frames 0", "--frames"},
      {"--frames 12x", "--frames"},
      {"--frames 99999999999", "--frames"},
      {"--window 12", "--window"},
      {"--content /nonexistent", "--content"},
      {"--scene Nowhere" + Data(), "--scene"},
      {"--room-server localhost", "--room-server"},
      {"--room-server rooms.example.org:65536", "--room-server"},
      {"--ads-fail-rate 1.5", "--ads-fail-rate"},
      {"--ads-fail-rate nan", "--ads-fail-rate"},
      {"--ads-fail-rate half", "--ads-fail-rate"},
  };
  for (const Case& c : cases) {
    RunResult run = Grombolt(c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.output;
    EXPECT_EQ(Count(run.output, c.option), 1u) << c.arguments << "\n" << run.output;
  }
}

// The launch starts the ads, whose loads all fail for a run that asks for it; the stored setting
// stays, so the next run's loads succeed.
TEST_F(BinaryTest, TheAdsFailRateOfTheCommandLineHoldsForItsRunOnly) {
  const auto events = [this] {
    std::ifstream in(folder_ / "data" / "analytics" / "events.jsonl");
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  };
  RunResult failing = Grombolt("--frames 200 --ads-fail-rate 1" + Data());
  ASSERT_EQ(failing.status, 0) << failing.output;
  EXPECT_GT(Count(events(), "\"LoadFailAds\""), 0u) << events();
  EXPECT_EQ(Count(events(), "\"LoadedAds\""), 0u) << events();

  std::filesystem::remove_all(folder_ / "data" / "analytics");
  RunResult stored = Grombolt("--frames 200" + Data());
  ASSERT_EQ(stored.status, 0) << stored.output;
  EXPECT_EQ(Count(events(), "\"LoadFailAds\""), 0u) << events();
  EXPECT_GT(Count(events(), "\"LoadedAds\""), 0u) << events();
}

TEST_F(BinaryTest, ListsTheComponentKindsAndTheirFields) {
  RunResult run = Grombolt("--list-components");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("FollowCamera\n  target: reference\n  bLeft: float"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("DemoSpawner"), std::string::npos) << "the demos are not the game's";
}

}  // namespace
}  // namespace grombolt

// Two copies of the game, each a process of its own with its own data folder and input script, meet
// through a real room server and play a partner game: straight over loopback, and through a proxy
// that makes the link a poor mobile one. Both must end the fight agreeing on both tanks.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "UdpFaultProxy.h"

namespace grombolt::coop::test {
namespace {

using namespace std::chrono_literals;
using net::test::ChildProcess;
using net::test::Faults;
using net::test::ProxyCounts;
using net::test::UdpFaultProxy;
using Clock = std::chrono::steady_clock;

struct Link {
  const char* name;
  Faults faults;
  const char* seed;  // both copies': it picks the arena
};

void PrintTo(const Link& link, std::ostream* out) { *out << link.name; }

// Both copies run the same script: to the co-op panel once the main menu is up, look for a partner;
// once the battle has begun drive up, aside and up again while firing toward the top right, then stand
// still so that the streams settle before the end.
constexpr const char* kScript = R"(6.0 press Canvas/PanelMainMenu/Column/Coop
7.0 press Canvas/PanelCoop/FindPartner
14.0 mouse move 900 200
14.0 mouse down left
14.0 key down W
17.0 key up W
17.0 key down D
18.0 key up D
18.0 key down W
20.0 key up W
21.0 mouse up left
)";
// The battle must have begun on both copies before the script drives.
constexpr auto kLatestGo = 14s;
constexpr auto kBattleEnd = 27s;
// Driving for seconds moves a tank well beyond this; the streams bring a partner's copy well within
// the other.
constexpr float kDriven = 2.0f;
constexpr float kSettled = 0.5f;

struct TankSeen {
  bool mine = false;
  int health = 0;
  int maxHealth = 0;
  float x = 0;
  float z = 0;
  int orders = 0;
  int shots = 0;
};

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "Co-op battle over: tank 1 (mine) health 3/10 at (-4.75, 3.89), 12 fire orders, 9 shots"
std::optional<std::pair<int, TankSeen>> ParseTank(const std::string& line) {
  int index = 0;
  TankSeen tank;
  char whose[16] = {};
  const int read = std::sscanf(line.c_str(),
                               "[info] Co-op battle over: tank %d (%15[^)]) health %d/%d at (%f, %f), %d fire orders, %d shots",
                               &index, whose, &tank.health, &tank.maxHealth, &tank.x, &tank.z, &tank.orders,
                               &tank.shots);
  if (read != 8) return std::nullopt;
  tank.mine = std::string(whose) == "mine";
  return std::pair{index, tank};
}

// One copy of the game, headless in real time, behind a proxy of its own so that its traffic is
// counted apart from the other's.
class GameCopy {
 public:
  GameCopy(const std::filesystem::path& folder, std::uint16_t serverPort, const Link& link)
      : folder_(folder), seed_(link.seed), proxy_(serverPort, link.faults) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "data");
    // Both tutorials behind it, so the co-op button goes straight to the search.
    std::ofstream(folder_ / "data" / "prefs.json") << R"({"WasTrained": {"int": 1}, "CoopTrained": {"int": 1}})";
    std::ofstream(folder_ / "script.txt") << kScript;
    std::string error;
    started_ = proxy_.Start(0, error);
    EXPECT_TRUE(started_) << error;
  }

  void Launch() {
    if (!started_) return;
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        GROMBOLT_GAME, "--headless", "--window", "1280x720", "--seed", seed_, "--data", (folder_ / "data").string(),
        "--room-server", "127.0.0.1:" + std::to_string(proxy_.port()), "--input-script", (folder_ / "script.txt").string()});
    launched_ = Clock::now();
  }

  // Stops the game as a player's interrupt would, and waits for it to end by itself.
  std::optional<int> Stop() {
    if (!process_) return std::nullopt;
    process_->Signal(SIGTERM);
    return process_->Wait(20s);
  }

  std::vector<std::string> Log() const { return ReadLines(folder_ / "data" / "log.txt"); }
  std::optional<std::string> Logged(const std::string& prefix) const {
    for (const std::string& line : Log())
      if (line.starts_with(prefix)) return line;
    return std::nullopt;
  }
  std::map<int, TankSeen> TanksAtTheEnd() const {
    std::map<int, TankSeen> tanks;
    for (const std::string& line : Log())
      if (auto tank = ParseTank(line)) tanks[tank->first] = tank->second;
    return tanks;
  }
  std::string LogText() const {
    std::string text;
    for (const std::string& line : Log()) text += line + "\n";
    return text;
  }

  ProxyCounts traffic() const { return proxy_.counts(); }
  Clock::time_point launched() const { return launched_; }

 private:
  std::filesystem::path folder_;
  std::string seed_;
  UdpFaultProxy proxy_;
  bool started_ = false;
  std::unique_ptr<ChildProcess> process_;
  Clock::time_point launched_;
};

struct Moment {
  std::optional<Clock::time_point> loading;  // the room's level load began here
  std::optional<Clock::time_point> go;
};

// The arena's start points as compiled, heros[0] then heros[1].
std::vector<std::pair<float, float>> StartPoints(const std::string& arena) {
  std::ifstream in(std::filesystem::path(GROMBOLT_COMPILED_SCENE_DIR) / (arena + ".json"));
  const nlohmann::json scene = nlohmann::json::parse(in);
  std::vector<std::pair<float, float>> points(2);
  for (const nlohmann::json& object : scene.at("objects")) {
    const std::string name = object.value("name", "");
    if (name != "HeroTank" && name != "HeroTank2") continue;
    points[name == "HeroTank" ? 0 : 1] = {object.at("position")[0].get<float>(), object.at("position")[2].get<float>()};
  }
  return points;
}

double BytesPerSecond(std::uint64_t bytes, Clock::duration span) {
  return static_cast<double>(bytes) / std::chrono::duration<double>(span).count();
}

class PartnerGameTest : public ::testing::TestWithParam<Link> {
 protected:
  void SetUp() override {
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{GROMBOLT_ROOMS_SERVER, "--bind", "127.0.0.1", "--port", "0", "--workers", "1"});
    const auto listening = server_->ReadUntilPrefix("grombolt-rooms listening on ");
    ASSERT_TRUE(listening) << "the room server did not start";
    port_ = static_cast<std::uint16_t>(std::stoi(listening->substr(listening->rfind(':') + 1)));
  }

  std::filesystem::path Folder(const char* copy) const {
    return std::filesystem::path(PARTNER_GAME_WORK_DIR) / GetParam().name / copy;
  }

  // Watches both logs until the battle ends, noting when each copy began loading the room's level and
  // when its "Go" came.
  void Watch(const std::vector<GameCopy*>& copies, std::vector<Moment>& moments) {
    const Clock::time_point end = copies[0]->launched() + kBattleEnd;
    while (Clock::now() < end) {
      for (std::size_t i = 0; i < copies.size(); ++i) {
        if (!moments[i].loading && copies[i]->Logged("[info] Room service: loading level")) moments[i].loading = Clock::now();
        if (!moments[i].go && copies[i]->Logged("[info] Go:")) {
          moments[i].go = Clock::now();
          goTraffic_[i] = copies[i]->traffic();
        }
      }
      std::this_thread::sleep_for(10ms);
    }
    for (std::size_t i = 0; i < copies.size(); ++i) endTraffic_[i] = copies[i]->traffic();
  }

  std::unique_ptr<ChildProcess> server_;
  std::uint16_t port_ = 0;
  ProxyCounts goTraffic_[2];
  ProxyCounts endTraffic_[2];
};

TEST_P(PartnerGameTest, BothCopiesPlayTheSameBattleAndEndAgreeingOnBothTanks) {
  GameCopy first(Folder("first"), port_, GetParam());
  GameCopy second(Folder("second"), port_, GetParam());
  first.Launch();
  // The second looks for a partner a second later and finds the first one's room.
  std::this_thread::sleep_for(1s);
  second.Launch();
  std::vector<Moment> moments(2);
  Watch({&first, &second}, moments);
  EXPECT_EQ(first.Stop(), 0) << first.LogText();
  EXPECT_EQ(second.Stop(), 0) << second.LogText();

  const GameCopy* copies[] = {&first, &second};
  for (std::size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(moments[i].go) << "no \"Go\" on copy " << i + 1 << ":\n" << copies[i]->LogText();
    const auto go = std::chrono::duration_cast<std::chrono::milliseconds>(*moments[i].go - copies[i]->launched());
    std::cout << GetParam().name << ": \"Go\" on copy " << i + 1 << " " << go.count() << " ms after its launch\n";
    EXPECT_LT(go, kLatestGo) << "the battle began too late for the script";
  }
  // The same arena on both.
  const auto arenaLine = first.Logged("[info] Room service: loading level \"");
  ASSERT_TRUE(arenaLine);
  const std::size_t open = arenaLine->find('"') + 1;
  const std::string arena = arenaLine->substr(open, arenaLine->find('"', open) - open);
  for (const GameCopy* copy : copies) EXPECT_TRUE(copy->Logged("[info] Scene " + arena + " loaded")) << copy->LogText();

  const std::map<int, TankSeen> seen[] = {first.TanksAtTheEnd(), second.TanksAtTheEnd()};
  ASSERT_EQ(seen[0].size(), 2u) << first.LogText();
  ASSERT_EQ(seen[1].size(), 2u) << second.LogText();
  const auto starts = StartPoints(arena);
  bool damaged = false;
  for (int tank = 1; tank <= 2; ++tank) {
    const TankSeen& a = seen[0].at(tank);
    const TankSeen& b = seen[1].at(tank);
    SCOPED_TRACE("tank " + std::to_string(tank));
    // Each copy drives one tank, and sees the other as its partner's.
    EXPECT_NE(a.mine, b.mine);
    EXPECT_EQ(a.health, b.health);
    EXPECT_EQ(a.maxHealth, b.maxHealth);
    damaged = damaged || a.health < a.maxHealth;
    EXPECT_LT(std::hypot(a.x - b.x, a.z - b.z), kSettled) << a.x << ", " << a.z << " against " << b.x << ", " << b.z;
    const auto [startX, startZ] = starts[static_cast<std::size_t>(tank - 1)];
    EXPECT_GT(std::hypot(a.x - startX, a.z - startZ), kDriven) << "the tank did not move";
    // Every fire order reached both; each copy fired as its own reload allowed.
    EXPECT_EQ(a.orders, b.orders);
    EXPECT_GT(a.shots, 0);
    EXPECT_GT(b.shots, 0);
  }
  EXPECT_TRUE(damaged) << "no tank was hit: the damage calls went untried";

  const std::size_t master = seen[0].at(1).mine ? 0 : 1;
  if (moments[master].loading && moments[1 - master].go) {
    const auto loadToGo = std::chrono::duration_cast<std::chrono::milliseconds>(*moments[1 - master].go - *moments[master].loading);
    std::cout << GetParam().name << ": master's level load to the joiner's \"Go\": " << loadToGo.count() << " ms\n";
    RecordProperty("load_to_go_ms", std::to_string(loadToGo.count()));
  }
  for (std::size_t i = 0; i < 2; ++i) {
    if (!moments[i].go) continue;
    const Clock::duration battle = copies[i]->launched() + kBattleEnd - *moments[i].go;
    const double up = BytesPerSecond(endTraffic_[i].bytesToServer - goTraffic_[i].bytesToServer, battle);
    const double down = BytesPerSecond(endTraffic_[i].bytesToClients - goTraffic_[i].bytesToClients, battle);
    std::cout << GetParam().name << ": copy " << i + 1 << (i == master ? " (master)" : " (joiner)") << " sends " << up
              << " B/s and receives " << down << " B/s in battle\n";
    RecordProperty(std::string("copy") + std::to_string(i + 1) + "_bytes_per_second_up", std::to_string(up));
    RecordProperty(std::string("copy") + std::to_string(i + 1) + "_bytes_per_second_down", std::to_string(down));
  }
}

INSTANTIATE_TEST_SUITE_P(Links, PartnerGameTest,
                         ::testing::Values(Link{"Loopback", Faults{}, "7"},
                                           // 150 ms each way, ± 30 ms, 3 % of datagrams lost.
                                           Link{"PoorMobileLink", Faults{150ms, 30ms, 0.03, 0, 15}, "8"}),
                         [](const ::testing::TestParamInfo<Link>& link) { return std::string(link.param.name); });

}  // namespace
}  // namespace grombolt::coop::test

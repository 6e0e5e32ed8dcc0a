// Two copies of the game, each a process of its own with its own data folder and input script, meet
// through a real room server and play a partner game on a bare range of the test's own: straight
// over loopback, and through a proxy that makes the link a poor mobile one. Both must end the fight
// agreeing on both tanks. Then partner games fought to their end by the autoplay bot on each copy,
// in a small yard of the test's own: won together, over the poor link, and with the master or the
// joiner leaving in the middle of a wave. The games find these arenas in a content folder that puts
// them in place of the co-op arenas.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ChildProcess.h"
#include "UdpFaultProxy.h"
#include "game/coop/CoopContract.h"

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
  const char* seed;  // both copies': it picks the arena whose name the range goes by
};

void PrintTo(const Link& link, std::ostream* out) { *out << link.name; }

// 150 ms each way, ± 30 ms, 3 % of datagrams lost.
const Faults kPoorMobileLink{150ms, 30ms, 0.03, 0, 15};

// To the co-op panel once the main menu is up, and look for a partner.
constexpr const char* kFindPartner = R"(6.0 press Canvas/PanelMainMenu/Column/Coop
7.0 press Canvas/PanelCoop/FindPartner
)";
// Both copies run the same script: find a partner; once the battle has begun drive up, aside and up
// again while firing toward the top right, then stand still so that the streams settle before the end.
constexpr const char* kDriveAndFire = R"(14.0 mouse move 900 200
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
  bool bot = false;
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
  tank.bot = std::string(whose) == "bot's";
  return std::pair{index, tank};
}

// The CPU seconds a process has used so far, as the system counts them.
std::optional<double> CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command's name, in brackets, may hold spaces: the fields are counted after its end.
  const std::size_t after = text.rfind(')');
  if (after == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(after + 2));
  std::string field;
  // utime and stime are the 14th and 15th fields; the state, the 3rd, comes first here.
  for (int i = 3; i < 14 && fields >> field; ++i) {
  }
  unsigned long long user = 0;
  unsigned long long system = 0;
  if (!(fields >> user >> system)) return std::nullopt;
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// One copy of the game, headless in real time, behind a proxy of its own so that its traffic is
// counted apart from the other's.
class GameCopy {
 public:
  GameCopy(const std::filesystem::path& folder, std::uint16_t serverPort, const Faults& faults, std::string seed,
           const std::string& script)
      : folder_(folder), seed_(std::move(seed)), proxy_(serverPort, faults) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "data");
    // Both tutorials behind it, so the co-op button goes straight to the search.
    std::ofstream(folder_ / "data" / "prefs.json") << R"({"WasTrained": {"int": 1}, "CoopTrained": {"int": 1}})";
    std::ofstream(folder_ / "script.txt") << script;
    std::string error;
    started_ = proxy_.Start(0, error);
    EXPECT_TRUE(started_) << error;
  }

  void Launch(const std::vector<std::string>& options = {}) {
    if (!started_) return;
    std::vector<std::string> command{GROMBOLT_GAME, "--headless", "--window", "1280x720", "--seed", seed_,
                                     "--data", (folder_ / "data").string(), "--room-server",
                                     "127.0.0.1:" + std::to_string(proxy_.port()), "--input-script",
                                     (folder_ / "script.txt").string()};
    command.insert(command.end(), options.begin(), options.end());
    process_ = std::make_unique<ChildProcess>(command);
    launched_ = Clock::now();
  }

  // Stops the game as a player's interrupt would, and waits for it to end by itself.
  std::optional<int> Stop() {
    Interrupt();
    return WaitForEnd();
  }
  void Interrupt() {
    if (process_) process_->Signal(SIGTERM);
  }
  std::optional<int> WaitForEnd() { return process_ ? process_->Wait(20s) : std::nullopt; }
  // Ends the game at once, as a crash or a dead battery would: it says nothing to anyone.
  void Kill() {
    if (!process_) return;
    process_->Signal(SIGKILL);
    process_->Wait(20s);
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
  // What the game printed on its standard output that begins so, once it has ended.
  std::optional<std::string> Printed(const std::string& prefix) const {
    if (!process_) return std::nullopt;
    for (const std::string& line : process_->lines())
      if (line.starts_with(prefix)) return line;
    return std::nullopt;
  }

  ProxyCounts traffic() const { return proxy_.counts(); }
  std::optional<double> cpuSeconds() const { return process_ ? CpuSeconds(process_->pid()) : std::nullopt; }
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

// A content folder that is the game's own but for the co-op arenas, which are all `arena`, so that
// whichever the master picks the fight is the same.
std::filesystem::path ContentWith(const std::filesystem::path& arena, const std::filesystem::path& folder) {
  const std::filesystem::path game(GROMBOLT_CONTENT_DIR);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "scenes");
  for (const auto& entry : std::filesystem::directory_iterator(game)) {
    if (entry.path().filename() != "scenes") std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
  }
  for (const auto& entry : std::filesystem::directory_iterator(game / "scenes")) {
    const std::filesystem::path scene = folder / "scenes" / entry.path().filename();
    if (std::find(kArenas.begin(), kArenas.end(), entry.path().stem().string()) == kArenas.end()) {
      std::filesystem::create_symlink(entry.path(), scene);
    }
  }
  for (std::string_view name : kArenas) {
    std::filesystem::create_symlink(arena, folder / "scenes" / (std::string(name) + ".json"));
  }
  return folder;
}

// The arena's start points as compiled, heros[0] then heros[1].
std::vector<std::pair<float, float>> StartPoints(const std::filesystem::path& arena) {
  std::ifstream in(arena);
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

// Runs a room server of its own for each case.
class RoomServerTest {
 protected:
  void StartServer() {
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{GROMBOLT_ROOMS_SERVER, "--bind", "127.0.0.1", "--port", "0", "--workers", "1"});
    const auto listening = server_->ReadUntilPrefix("grombolt-rooms listening on ");
    ASSERT_TRUE(listening) << "the room server did not start";
    port_ = static_cast<std::uint16_t>(std::stoi(listening->substr(listening->rfind(':') + 1)));
  }

  std::unique_ptr<ChildProcess> server_;
  std::uint16_t port_ = 0;
};

class PartnerGameTest : public ::testing::TestWithParam<Link>, public RoomServerTest {
 protected:
  void SetUp() override { StartServer(); }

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

  ProxyCounts goTraffic_[2];
  ProxyCounts endTraffic_[2];
};

TEST_P(PartnerGameTest, BothCopiesPlayTheSameBattleAndEndAgreeingOnBothTanks) {
  const std::string script = std::string(kFindPartner) + kDriveAndFire;
  const std::filesystem::path content = ContentWith(PARTNER_RANGE_SCENE, Folder("content"));
  GameCopy first(Folder("first"), port_, GetParam().faults, GetParam().seed, script);
  GameCopy second(Folder("second"), port_, GetParam().faults, GetParam().seed, script);
  first.Launch({"--content", content.string()});
  // The second looks for a partner a second later and finds the first one's room.
  std::this_thread::sleep_for(1s);
  second.Launch({"--content", content.string()});
  std::vector<Moment> moments(2);
  Watch({&first, &second}, moments);
  // Both at once, so that neither goes on alone, its partner's tank in the bot's hands.
  first.Interrupt();
  second.Interrupt();
  EXPECT_EQ(first.WaitForEnd(), 0) << first.LogText();
  EXPECT_EQ(second.WaitForEnd(), 0) << second.LogText();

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
  const auto starts = StartPoints(PARTNER_RANGE_SCENE);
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
                                           Link{"PoorMobileLink", kPoorMobileLink, "8"}),
                         [](const ::testing::TestParamInfo<Link>& link) { return std::string(link.param.name); });

// Partner games fought to their end: each copy's own tank is driven by the autoplay bot, in a yard of
// the test's own (one spawner in the middle, a wave of eight plain enemies).
enum class Departure { None, MasterQuits, MasterKilled, JoinerQuits };

struct Ending {
  const char* name;
  Faults faults;
  const char* seed;
  Departure departure;
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

constexpr const char* kYardSpawner = "SpawnCoop-g";
// A copy leaves once this many of the wave are out, well before its end.
constexpr int kOutBeforeLeaving = 2;
constexpr auto kLatestGoInYard = 30s;
constexpr auto kLeavingWithin = 40s;
// Two tanks win the yard in about a minute; one with the bot beside it, after a departure that the
// room notices only by the silence of a killed copy, takes longer.
constexpr auto kWinWithin = 170s;
constexpr auto kPoll = 100ms;
// An enemy that fell farther than this from where it came out was driven there: one shot down as
// it comes out falls within a tenth of a unit of it, and in this yard the plain enemies seldom live
// long enough to wander much farther than one.
constexpr float kWandered = 0.5f;

bool Departs(Departure departure) { return departure != Departure::None; }
bool MasterDeparts(Departure departure) { return departure == Departure::MasterQuits || departure == Departure::MasterKilled; }

// "SpawnCoop-g: enemy 3 of 6 is out", in the order logged.
std::vector<int> EnemiesOut(const std::vector<std::string>& log) {
  std::vector<int> counts;
  const std::string prefix = std::string("[info] ") + kYardSpawner + ": enemy ";
  for (const std::string& line : log) {
    int count = 0;
    int of = 0;
    if (line.starts_with(prefix) && std::sscanf(line.c_str() + prefix.size(), "%d of %d is out", &count, &of) == 2) {
      counts.push_back(count);
    }
  }
  return counts;
}

// "EnemyCoop (view 103) falls at (-1.20, 4.31), 6.02 from where it came out": how far it went; 0 for
// another line.
float WanderedBeforeItFell(const std::string& line) {
  const std::size_t falls = line.find(") falls at (");
  const std::size_t comma = line.find("), ", falls);
  if (falls == std::string::npos || comma == std::string::npos) return 0;
  return std::strtof(line.c_str() + comma + 3, nullptr);
}

// The index of the first line that begins so, at or after `from`.
std::optional<std::size_t> LineAt(const std::vector<std::string>& log, const std::string& prefix, std::size_t from = 0) {
  for (std::size_t i = from; i < log.size(); ++i)
    if (log[i].starts_with(prefix)) return i;
  return std::nullopt;
}

// What a copy took of the machine and of the room between two moments.
struct Usage {
  ProxyCounts traffic;
  std::optional<double> cpu;
  Clock::time_point at;
};

class PartnerGameToItsEndTest : public ::testing::TestWithParam<Ending>, public RoomServerTest {
 protected:
  void SetUp() override {
    StartServer();
    const std::filesystem::path root = std::filesystem::path(PARTNER_GAME_WORK_DIR) / GetParam().name;
    content_ = ContentWith(PARTNER_YARD_SCENE, root / "content");
    for (const char* name : {"first", "second"}) {
      copies_.push_back(std::make_unique<GameCopy>(root / name, port_, GetParam().faults, GetParam().seed, kFindPartner));
    }
  }

  void LaunchBoth() {
    copies_[0]->Launch({"--autoplay", "--content", content_.string()});
    // The second looks for a partner a second later and finds the first one's room.
    std::this_thread::sleep_for(1s);
    copies_[1]->Launch({"--autoplay", "--content", content_.string()});
  }

  // Polls until `done` holds or `within` has passed since `since`.
  static bool WaitFor(const std::function<bool()>& done, Clock::time_point since, Clock::duration within) {
    while (!done()) {
      if (Clock::now() > since + within) return false;
      std::this_thread::sleep_for(kPoll);
    }
    return true;
  }

  // The copy whose "Go" gave it the first tank, the room creator's: the master.
  std::optional<std::size_t> Master() const {
    for (std::size_t i = 0; i < copies_.size(); ++i)
      if (copies_[i]->Logged("[info] Go: the battle starts; tank 1 is mine")) return i;
    return std::nullopt;
  }

  Usage UsageOf(const GameCopy& copy) const { return {copy.traffic(), copy.cpuSeconds(), Clock::now()}; }

  // The room's traffic and each copy's frame cost over the fight, from "Go" to the win.
  void Measure(const Usage (&go)[2], const Usage (&won)[2]) {
    double room = 0;
    for (std::size_t i = 0; i < 2; ++i) {
      const Clock::duration span = won[i].at - go[i].at;
      const double seconds = std::chrono::duration<double>(span).count();
      const double both = BytesPerSecond(won[i].traffic.bytesToServer - go[i].traffic.bytesToServer +
                                             won[i].traffic.bytesToClients - go[i].traffic.bytesToClients,
                                         span);
      room += both;
      // ENet datagrams, both ways: several messages may share one.
      const double datagrams = (won[i].traffic.forwarded - go[i].traffic.forwarded) / seconds;
      std::cout << GetParam().name << ": copy " << i + 1 << " exchanges " << both << " B/s (" << datagrams
                << " datagrams/s) with the room over " << seconds << " s of fight";
      RecordProperty(std::string("copy") + std::to_string(i + 1) + "_bytes_per_second", std::to_string(both));
      if (go[i].cpu && won[i].cpu) {
        // Headless, the game keeps to 60 frames a second of real time.
        const double frameMs = (*won[i].cpu - *go[i].cpu) / seconds / 60 * 1000;
        std::cout << ", " << frameMs << " ms of CPU a frame";
        RecordProperty(std::string("copy") + std::to_string(i + 1) + "_frame_cpu_ms", std::to_string(frameMs));
      }
      std::cout << "\n";
    }
    std::cout << GetParam().name << ": the room carries " << room << " B/s\n";
    RecordProperty("room_bytes_per_second", std::to_string(room));
  }

  std::filesystem::path content_;
  std::vector<std::unique_ptr<GameCopy>> copies_;
};

// What the copy left in the room saw of a departure, step by step in its log: the partner gone; a
// master's departure makes it the master, whose enemies go on firing; the bot takes the departed
// tank over; the open wave goes on from its count.
void ExpectTheBattleChangedHands(const GameCopy& stayer, Departure departure, const std::optional<TankSeen>& leaverAtItsEnd) {
  const std::vector<std::string> log = stayer.Log();
  const auto left = LineAt(log, "[info] Co-op: player ");
  ASSERT_TRUE(left) << "no word of the partner leaving:\n" << stayer.LogText();
  EXPECT_NE(log[*left].find("has left the battle"), std::string::npos) << log[*left];

  const auto takeOver = LineAt(log, "[info] The bot partner takes over HeroTank", *left);
  ASSERT_TRUE(takeOver) << "the bot did not take the departed tank over:\n" << stayer.LogText();
  char tank[32] = {};
  char weapon[32] = {};
  int health = 0;
  int maxHealth = 0;
  ASSERT_EQ(std::sscanf(log[*takeOver].c_str(), "[info] The bot partner takes over %31s with health %d/%d and the weapon %31s",
                        tank, &health, &maxHealth, weapon),
            4)
      << log[*takeOver];
  // The departed tank is the one that was not this copy's.
  EXPECT_EQ(std::string(tank), MasterDeparts(departure) ? "HeroTank" : "HeroTank2");
  EXPECT_GT(health, 0);
  EXPECT_STRNE(weapon, "?");
  if (leaverAtItsEnd) {
    EXPECT_EQ(health, leaverAtItsEnd->health) << "the bot took the tank over with other health than its player last had";
    EXPECT_EQ(maxHealth, leaverAtItsEnd->maxHealth);
  }

  // At the end the bot still drives it, and this copy its own.
  const std::map<int, TankSeen> tanks = stayer.TanksAtTheEnd();
  const int departed = MasterDeparts(departure) ? 1 : 2;
  ASSERT_EQ(tanks.size(), 2u) << stayer.LogText();
  EXPECT_TRUE(tanks.at(departed).bot);
  EXPECT_EQ(tanks.at(departed).maxHealth, maxHealth);
  EXPECT_TRUE(tanks.at(3 - departed).mine);

  const std::vector<int> out = EnemiesOut(log);
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], static_cast<int>(i) + 1) << "the wave's count went astray";
  if (!MasterDeparts(departure)) {
    EXPECT_FALSE(LineAt(log, "[info] Co-op: this client is now the room's master")) << "the master stays the master";
    return;
  }
  // The room names the new master as it tells of the departure, in either order.
  const auto master = LineAt(log, "[info] Co-op: this client is now the room's master; ");
  ASSERT_TRUE(master) << "this copy never became the master:\n" << stayer.LogText();
  const auto resumed = LineAt(log, std::string("[info] ") + kYardSpawner + " resumes its wave under this client at ");
  ASSERT_TRUE(resumed) << "the open wave did not resume:\n" << stayer.LogText();
  const std::vector<int> before = EnemiesOut({log.begin(), log.begin() + static_cast<std::ptrdiff_t>(*resumed)});
  int at = 0;
  ASSERT_EQ(std::sscanf(log[*resumed].c_str() + log[*resumed].find(" at ") + 4, "%d of", &at), 1) << log[*resumed];
  EXPECT_EQ(at, before.empty() ? 0 : before.back()) << "the wave resumed at another count than it had";
  EXPECT_GE(at, kOutBeforeLeaving);
  EXPECT_GT(out.size(), before.size()) << "no enemy came out under the new master";
  const auto fired = std::find_if(log.begin() + static_cast<std::ptrdiff_t>(*master), log.end(), [](const std::string& line) {
    return line.ends_with(") opens fire under this client");
  });
  EXPECT_NE(fired, log.end()) << "no enemy fired under the new master:\n" << stayer.LogText();
  const auto wandered = std::find_if(log.begin() + static_cast<std::ptrdiff_t>(*master), log.end(), [](const std::string& line) {
    return WanderedBeforeItFell(line) > kWandered;
  });
  EXPECT_NE(wandered, log.end()) << "no enemy wandered under the new master:\n" << stayer.LogText();
}

TEST_P(PartnerGameToItsEndTest, TheCopiesLeftWinTheBattleAndAgreeOnIt) {
  const Departure departure = GetParam().departure;
  LaunchBoth();
  const auto bothGo = [&] { return copies_[0]->Logged("[info] Go:") && copies_[1]->Logged("[info] Go:"); };
  ASSERT_TRUE(WaitFor(bothGo, copies_[1]->launched(), kLatestGoInYard))
      << "no \"Go\" on both:\n" << copies_[0]->LogText() << "----\n" << copies_[1]->LogText();
  const Clock::time_point go = Clock::now();
  Usage atGo[2] = {UsageOf(*copies_[0]), UsageOf(*copies_[1])};
  const auto master = Master();
  ASSERT_TRUE(master);
  const std::size_t joiner = 1 - *master;

  std::vector<std::size_t> staying{0, 1};
  std::optional<TankSeen> leaverAtItsEnd;
  if (Departs(departure)) {
    const auto waveUnderWay = [&] { return static_cast<int>(EnemiesOut(copies_[*master]->Log()).size()) >= kOutBeforeLeaving; };
    ASSERT_TRUE(WaitFor(waveUnderWay, go, kLeavingWithin)) << copies_[*master]->LogText();
    const std::size_t leaver = MasterDeparts(departure) ? *master : joiner;
    if (departure == Departure::MasterKilled) {
      copies_[leaver]->Kill();
    } else {
      EXPECT_EQ(copies_[leaver]->Stop(), 0) << copies_[leaver]->LogText();
      for (const auto& [index, tank] : copies_[leaver]->TanksAtTheEnd())
        if (tank.mine) leaverAtItsEnd = tank;
    }
    const Clock::time_point left = Clock::now();
    std::erase(staying, leaver);
    const auto told = [&] { return copies_[staying.front()]->Logged("[info] Co-op: player ").has_value(); };
    ASSERT_TRUE(WaitFor(told, left, kWinWithin)) << copies_[staying.front()]->LogText();
    std::cout << GetParam().name << ": copy " << leaver + 1 << (leaver == *master ? " (master)" : " (joiner)")
              << " left with " << kOutBeforeLeaving << " of the wave out; the other heard of it "
              << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - left).count() << " ms later\n";
  }

  const auto allWon = [&] {
    return std::all_of(staying.begin(), staying.end(),
                       [&](std::size_t i) { return copies_[i]->Logged("[info] Level coop ended: win").has_value(); });
  };
  const bool won = WaitFor(allWon, go, kWinWithin);
  Usage atWin[2] = {UsageOf(*copies_[0]), UsageOf(*copies_[1])};
  // The win screen comes 1.5 s after the win, and the autoplay bot's result line with it; the last
  // calls and streams settle meanwhile.
  std::this_thread::sleep_for(3s);
  for (std::size_t i : staying) EXPECT_EQ(copies_[i]->Stop(), 0) << copies_[i]->LogText();
  for (std::size_t i : staying) {
    SCOPED_TRACE("copy " + std::to_string(i + 1));
    ASSERT_TRUE(won) << "the battle was not won within the time:\n" << copies_[i]->LogText();
    const auto result = copies_[i]->Printed("result: ");
    ASSERT_TRUE(result) << "no result line";
    EXPECT_TRUE(result->starts_with("result: win level=")) << *result;
    std::cout << GetParam().name << ": copy " << i + 1 << ": " << *result << "\n";
  }

  if (Departs(departure)) {
    ExpectTheBattleChangedHands(*copies_[staying.front()], departure, leaverAtItsEnd);
    return;
  }
  // Both saw the same end of both tanks.
  const std::map<int, TankSeen> seen[] = {copies_[0]->TanksAtTheEnd(), copies_[1]->TanksAtTheEnd()};
  ASSERT_EQ(seen[0].size(), 2u) << copies_[0]->LogText();
  ASSERT_EQ(seen[1].size(), 2u) << copies_[1]->LogText();
  for (int tank = 1; tank <= 2; ++tank) {
    SCOPED_TRACE("tank " + std::to_string(tank));
    const TankSeen& a = seen[0].at(tank);
    const TankSeen& b = seen[1].at(tank);
    EXPECT_NE(a.mine, b.mine);
    EXPECT_EQ(a.health, b.health);
    EXPECT_EQ(a.maxHealth, b.maxHealth);
    EXPECT_EQ(a.orders, b.orders);
  }
  // The wave came out alike on both.
  const std::vector<int> out = EnemiesOut(copies_[0]->Log());
  EXPECT_EQ(out, EnemiesOut(copies_[1]->Log()));
  EXPECT_FALSE(out.empty());
  Measure(atGo, atWin);
}

INSTANTIATE_TEST_SUITE_P(Endings, PartnerGameToItsEndTest,
                         ::testing::Values(Ending{"WonTogether", Faults{}, "7", Departure::None},
                                           Ending{"WonOverPoorMobileLink", kPoorMobileLink, "8", Departure::None},
                                           Ending{"MasterQuitsMidWave", Faults{}, "9", Departure::MasterQuits},
                                           Ending{"MasterKilledMidWave", Faults{}, "10", Departure::MasterKilled},
                                           Ending{"JoinerQuitsMidWave", Faults{}, "11", Departure::JoinerQuits}),
                         [](const ::testing::TestParamInfo<Ending>& ending) { return std::string(ending.param.name); });

}  // namespace
}  // namespace grombolt::coop::test

/*
 * Plays small battles in a headless world and checks how they end: when the win or game over
 * screen comes, what the menu is told and what the log says. Most tests share a scene of one hero
 * and two one-health enemies, read and stepped once in the fixture so that the tanks have
 * registered with the GameManager. Damage is dealt directly through TakeDamage, then the world is
 * stepped past the end delay. A probe in place of the menu records calls with their game time,
 * while captured log lines show results that are written without waiting for a screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleWorld.h"
#include "engine/Log.h"
#include "game/arena/StickmanRagdoll.h"
#include "game/battle/BattleMenu.h"
#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "game/campaign/LevelProgressManager.h"
#include "game/enemies/TutorialTarget.h"
#include "game/frontend/LoadingScreenManager.h"
#include "media/ui/EventSystem.h"
#include "media/ui/Text.h"

namespace grombolt {
namespace {

// Stands in for the in-battle menu: notes what the battle asked of it and when.
class MenuProbe : public Component, public BattleMenu {
 public:
  void Win() override { Note("Win"); }
  void GameOver() override { Note("GameOver"); }
  void RefreshCountEnemies(int count) override { Note("Count " + std::to_string(count)); }
  void RefreshHealthBar(float percentage) override {
    lastHealth = percentage;
    // Adding 0.5 before the cast rounds to the nearest whole percent, so 66.67 is noted as "Health
    // 67"; the exact value stays in lastHealth.
    Note("Health " + std::to_string(static_cast<int>(percentage + 0.5f)));
  }
  void RefreshHealthBar2P(float percentage) override { Note("Health2P " + std::to_string(static_cast<int>(percentage + 0.5f))); }

  struct Call {
    std::string what;
    float time;
  };
  // In order of arrival, so the last entry is the latest thing the battle reported.
  std::vector<Call> calls;
  // Stays -1 until the first report, which tells "nothing heard" from an empty bar at 0.
  float lastHealth = -1;
  // Gives the time of the first matching call, or -1 if there was none. Game time does not go
  // below zero, so the tests read a negative result as "never shown".
  float TimeOf(const std::string& what) const {
    for (const Call& call : calls) {
      if (call.what == what) return call.time;
    }
    return -1;
  }

 private:
  // Stamps the scaled game time, the same clock the tests read at a kill, so the two can be
  // subtracted even after a pause.
  void Note(std::string what) { calls.push_back({std::move(what), time().time()}); }
};

// The hero's health of 3 makes a hit of 3 exactly fatal, and an enemy falls to a single point of
// damage.
constexpr const char* kBattle = R"([
  {"name": "Menu", "components": [{"kind": "MenuProbe"}]},
  {"name": "GameManager", "components": [{"kind": "GameManager", "prefabStickmanRagdoll": {"template": "Battle/StickmanRagdoll"}}]},
  {"name": "Hero", "tag": "Hero", "components": [{"kind": "HeroTank", "isHero": true, "countHealth": 3}]},
  {"name": "EnemyA", "tag": "Enemy", "components": [{"kind": "TutorialTarget", "countHealth": 1}]},
  {"name": "EnemyB", "tag": "Enemy", "components": [{"kind": "TutorialTarget", "countHealth": 1}]}
])";

class BattleFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The kind must be registered before the scene is read, because the scene names it.
    battle.world->registry().Register<MenuProbe>("MenuProbe");
    battle.Read(kBattle);
    // The first step starts the components; before it the enemies are not yet in the manager's
    // list.
    battle.Step();
  }
  MenuProbe& menu() { return battle.Get<MenuProbe>("Menu"); }
  GameManager& manager() { return battle.Get<GameManager>("GameManager"); }
  // Five points exceed the health of any tank in kBattle. No step is taken here, so a caller can
  // look at what happens within the hit itself.
  void Kill(const std::string& tank) { battle.Get<BaseTank>(tank).TakeDamage(5, nullptr); }
  // Counts lines, not occurrences: a line holding the text twice adds one.
  int LogLinesWith(const std::string& text) const {
    int count = 0;
    for (const std::string& line : log.lines()) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  // Declared before the world, so it is constructed first and destroyed last and can catch lines
  // from the world's whole life.
  LogCapture log;
  BattleWorld battle;
};

TEST_F(BattleFlowTest, EnemiesRegisterAtStartAndTheMenuCountsThem) {
  EXPECT_EQ(manager().enemies.size(), 2u);
  EXPECT_EQ(GameManager::instance.get(), &manager());
  EXPECT_EQ(GameManager::hero.get(), &battle.Get<HeroTank>("Hero"));
  ASSERT_GE(menu().calls.size(), 2u);
  EXPECT_EQ(menu().calls.back().what, "Count 2");
}

struct WinTiming {
  const char* name;
  float pausedSeconds;  // time scale 0 for this long right after the last kill
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const WinTiming& c, std::ostream* out) { *out << c.name; }

class WinTimingTest : public BattleFlowTest, public ::testing::WithParamInterface<WinTiming> {};

TEST_P(WinTimingTest, TheWinScreenComesOneAndAHalfGameSecondsAfterTheLastKill) {
  Kill("EnemyA");
  battle.Step();
  EXPECT_EQ(LogLinesWith("ended: win"), 0);
  Kill("EnemyB");
  float killedAt = battle.world->time().time();
  // The result is logged inside the killing hit, before any step; only the screen waits.
  EXPECT_EQ(LogLinesWith("Level 0.0 ended: win"), 1);
  EXPECT_TRUE(battle.Get<HeroTank>("Hero").noTakingDamage());
  // With the scale at 0 game time stands still while unscaled time runs on, so the pause is
  // measured on the unscaled clock. A delay counted in real time would show the screen early in
  // the one-second case.
  battle.world->time().SetTimeScale(0);
  float realStart = battle.world->time().unscaledTime();
  while (battle.world->time().unscaledTime() - realStart < GetParam().pausedSeconds) battle.Step();
  battle.world->time().SetTimeScale(1);
  // 1.4 s stops just short of the 1.5 s delay, and the further 0.2 s below carries the clock to
  // 1.6 s, just past it.
  battle.StepSeconds(1.4f);
  EXPECT_LT(menu().TimeOf("Win"), 0) << "shown early";
  EXPECT_FALSE(manager().isShowWinGameOverMenu());
  battle.StepSeconds(0.2f);
  // The delay can only end on a frame, so the tolerance is a little more than one frame of 1/60 s.
  EXPECT_NEAR(menu().TimeOf("Win"), killedAt + GameManager::kEndDelay, 0.021f);
  EXPECT_TRUE(manager().isShowWinGameOverMenu());
  EXPECT_EQ(LogLinesWith("Review prompt requested"), 1);
}

INSTANTIATE_TEST_SUITE_P(Pauses, WinTimingTest,
                         ::testing::Values(WinTiming{"Running", 0}, WinTiming{"PausedASecond", 1}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(BattleFlowTest, AGameOverCancelsAPendingWinAndIsReportedOnce) {
  Kill("EnemyA");
  Kill("EnemyB");
  // One second leaves the win screen still pending when the game over arrives.
  battle.StepSeconds(1);
  manager().StartShowGameOver();
  manager().StartShowGameOver();
  // A win asked for after the game over must not replace it either, nor log a second result.
  manager().StartShowWin();
  battle.StepSeconds(2);
  EXPECT_LT(menu().TimeOf("Win"), 0);
  EXPECT_GT(menu().TimeOf("GameOver"), 0);
  // This line was written at the last kill, so cancelling the screen does not take it back.
  EXPECT_EQ(LogLinesWith("ended: win"), 1);
  EXPECT_EQ(LogLinesWith("ended: lose"), 1);
}

TEST_F(BattleFlowTest, TheHeroDestroyedEndsInAGameOverWithoutTouchingTheRegistry) {
  battle.Get<HeroTank>("Hero").TakeDamage(3, nullptr);
  float diedAt = battle.world->time().time();
  battle.StepSeconds(1.6f);
  EXPECT_NEAR(menu().TimeOf("GameOver"), diedAt + GameManager::kEndDelay, 0.021f);
  EXPECT_EQ(manager().enemies.size(), 2u);
  // Exact equality holds because the health report is made within the hit, at the same reading of
  // the clock.
  EXPECT_EQ(menu().TimeOf("Health 0"), diedAt);
}

TEST_F(BattleFlowTest, ATankRegisteredTwiceLeavesOneEntryAndNoWin) {
  // EnemyB already registered at start, so the list now holds three entries. Each kill takes out
  // one, leaving 3 - 2 = 1, and a list that is not empty gives no win.
  manager().IncreaseEnemyTanks(&battle.Get<BaseTank>("EnemyB"));
  Kill("EnemyA");
  Kill("EnemyB");
  battle.StepSeconds(2);
  EXPECT_EQ(manager().enemies.size(), 1u);
  EXPECT_LT(menu().TimeOf("Win"), 0);
}

struct DoubleHitCase {
  const char* name;
  const char* tank;
  int wins;  // win screens and review requests
};

void PrintTo(const DoubleHitCase& c, std::ostream* out) { *out << c.name; }

class DoubleHitTest : public BattleFlowTest, public ::testing::WithParamInterface<DoubleHitCase> {};

// The paired barrels' two shells land in the same step: the first brings the tank to exactly 0.
TEST_P(DoubleHitTest, ATankBroughtToZeroDiesOnceHoweverManyHitsFollow) {
  // Killing EnemyA first makes EnemyB the last tank. That case therefore ends with two crew
  // figures and a win, the other with one figure and none.
  if (GetParam().wins > 0) Kill("EnemyA");
  BaseTank& tank = battle.Get<BaseTank>(GetParam().tank);
  tank.TakeDamage(tank.countHealth, nullptr);
  tank.TakeDamage(1, nullptr);
  tank.ExplosionDamage(1);
  // Read before the world steps, while the destroyed tank is still there to be asked.
  EXPECT_EQ(tank.countHealth, 0) << "a hit on a destroyed tank changes nothing";
  battle.StepSeconds(2);
  EXPECT_EQ(battle.world->FindAll<StickmanRagdoll>().size(), GetParam().wins > 0 ? 2u : 1u) << "one crew figure a tank";
  EXPECT_EQ(LogLinesWith("ended: win"), GetParam().wins);
  EXPECT_EQ(LogLinesWith("Review prompt requested"), GetParam().wins);
  int wins = 0;
  for (const MenuProbe::Call& call : menu().calls) wins += call.what == "Win" ? 1 : 0;
  EXPECT_EQ(wins, GetParam().wins);
}

INSTANTIATE_TEST_SUITE_P(Enemies, DoubleHitTest,
                         ::testing::Values(DoubleHitCase{"TheLast", "EnemyB", 1}, DoubleHitCase{"OneOfTwo", "EnemyA", 0}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(BattleFlowTest, AHitBeforeTheTankStartsMeasuresAgainstItsFullHealth) {
  battle.Read(R"([{"name": "Late", "tag": "Enemy", "components": [{"kind": "TutorialTarget", "countHealth": 4,
                   "healthBar": {"object": "Late/Bar"}}], "children": [{"name": "Bar", "scale": [0.7, 0.1, 0.1]}]}])");
  BaseTank& late = battle.Get<BaseTank>("Late");
  // No step has passed since the read, so this hit comes before the tank starts; 3 of 4 left gives
  // 0.75 of the bar.
  late.TakeDamage(1, nullptr);
  EXPECT_NEAR(late.transform().Find("Bar")->localScale().x, 0.75f * BaseTank::kHealthBarLength, 1e-5f);
  battle.Step();
  EXPECT_EQ(late.maxCountHealth(), 4) << "the maximum is the health it was made with";
  late.TakeDamage(1, nullptr);
  // 2 of 4 left. Had the maximum been taken at the start, after the first hit, it would be 3 and
  // the bar would show two thirds.
  EXPECT_NEAR(late.transform().Find("Bar")->localScale().x, 0.5f * BaseTank::kHealthBarLength, 1e-5f);
}

TEST_F(BattleFlowTest, TheCrewFigureAppearsOneUnitAboveThePoint) {
  manager().AddStickmanRagdoll({2, 0, 5});
  Object* figure = battle.world->Find("StickmanRagdoll");
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->transform().position(), (Vector3{2, 1, 5}));
}

struct HealthCase {
  const char* name;
  bool doubleHealth;
  int damage;
  // In percent, and not capped at 100: negative damage heals past the full health.
  float percentage;
};

void PrintTo(const HealthCase& c, std::ostream* out) { *out << c.name; }

class HealthBarTest : public ::testing::TestWithParam<HealthCase> {};

TEST_P(HealthBarTest, ThePlayersHitsReachTheMenuAsTheShareOfHealthLeft) {
  // Set before the scene is read and stepped, so that it is in place when the hero's health is set
  // up.
  LevelProgressManager::isDoubleHealth = GetParam().doubleHealth;
  BattleWorld battle;
  battle.world->registry().Register<MenuProbe>("MenuProbe");
  battle.Read(R"([{"name": "Menu", "components": [{"kind": "MenuProbe"}]},
    {"name": "Progress", "components": [{"kind": "LevelProgressManager"}]},
    {"name": "GameManager", "components": [{"kind": "GameManager"}]},
    {"name": "Hero", "tag": "Hero", "components": [{"kind": "HeroTank", "isHero": true, "countHealth": 3}]}])");
  battle.Step();
  // The flag is static and outlives this world, so it is cleared before an expectation can fail
  // and before another test runs. The hero's health is already doubled by now.
  LevelProgressManager::isDoubleHealth = false;
  battle.Get<HeroTank>("Hero").TakeDamage(GetParam().damage, nullptr);
  EXPECT_NEAR(battle.Get<MenuProbe>("Menu").lastHealth, GetParam().percentage, 0.01f);
}

// The doubled hero has 6, so one hit leaves 5 / 6 = 83.33; healing one point on 3 gives 4 / 3 =
// 133.33.
INSTANTIATE_TEST_SUITE_P(Hits, HealthBarTest,
                         ::testing::Values(HealthCase{"OneOfThree", false, 1, 66.67f}, HealthCase{"OneOfSixDoubled", true, 1, 83.33f},
                                           HealthCase{"AllOfIt", false, 3, 0}, HealthCase{"Healed", false, -1, 133.33f}),
                         [](const auto& c) { return std::string(c.param.name); });

// The scene has neither a menu nor a hero, so the end of the battle must run through without
// either.
TEST(BattleWithoutMenu, WinsAndLosesAllTheSame) {
  LogCapture log;
  BattleWorld battle;
  battle.Read(R"([
    {"name": "GameManager", "components": [{"kind": "GameManager"}]},
    {"name": "Enemy", "tag": "Enemy", "components": [{"kind": "TutorialTarget", "countHealth": 1}]}])");
  battle.Step();
  battle.Get<BaseTank>("Enemy").TakeDamage(1, nullptr);
  battle.StepSeconds(1.6f);
  EXPECT_TRUE(battle.Get<GameManager>("GameManager").isShowWinGameOverMenu());
  EXPECT_EQ(battle.world->Find("Enemy"), nullptr);
}

TEST(SandboxArena, ThePlayersTankDestroyedEndsTheBattleInTheMenusGameOver) {
  LogCapture log;
  BattleWorld battle;
  // A player past the tutorial, who has the top bar.
  battle.world->prefs().SetInt("WasTrained", 0);
  battle.world->scenes().LoadNow("Sandbox");
  // Additive loading keeps the arena in the world; the menu joins it.
  battle.world->scenes().LoadNow("MenuInGame", LoadSceneMode::Additive);
  battle.Step();
  ASSERT_TRUE(GameManager::hero);
  EXPECT_EQ(GameManager::instance->enemies.size(), 5u);
  EXPECT_EQ(battle.Get<Text>("MenuInGame/Hud/Top/Enemies/Count").text, "5");
  // Find passes over hidden objects, so null here and a result after the defeat show the screen
  // being switched on.
  EXPECT_EQ(battle.world->Find("MenuInGame/Screens/GameOver"), nullptr) << "hidden while the battle goes on";
  GameManager::hero->TakeDamage(GameManager::hero->countHealth, nullptr);
  battle.StepSeconds(1.6f);
  EXPECT_NE(battle.world->Find("MenuInGame/Screens/GameOver"), nullptr);
  EXPECT_EQ(battle.world->Find("Controls"), nullptr) << "the controls go while the end of the battle shows";
  // The static handle tests false once the tank it points to is destroyed.
  EXPECT_FALSE(GameManager::hero);
  EXPECT_NE(battle.world->Find("TankDestroy"), nullptr) << "the death effect is still burning";
  bool lost = false;
  for (const std::string& line : log.lines()) lost = lost || line.find("Level 0.0 ended: lose") != std::string::npos;
  EXPECT_TRUE(lost);

  // The sandbox is no campaign level: playing again loads the sandbox itself.
  battle.world->FindSystem<EventSystem>()->Press("MenuInGame/Screens/GameOver/Card/Replay");
  // The press leaves the names of the scenes to load in statics, which can be checked without
  // loading them.
  EXPECT_EQ(LoadingScreenManager::sceneToLoad1, "Sandbox");
  EXPECT_EQ(LoadingScreenManager::sceneToLoad2, "MenuInGame");
}

}  // namespace
}  // namespace grombolt

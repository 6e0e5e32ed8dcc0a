/*
 * Plays the tutorial from single rules up to whole battles. The hint tests load the real scene,
 * feed it touches or keys and watch each hint appear a fixed time after the first use of the
 * control before it. The base tests build enemy bases from JSON, open them and count what they
 * send out. The last tests load both tutorial scenes and let the autoplay bot win them. Timing is
 * checked from both sides, once just before an event is due and once just after, so a changed
 * delay in the game breaks these tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <utility>
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "engine/Log.h"
#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "game/campaign/OthersManager.h"
#include "game/coop/TutorialCoop.h"
#include "game/enemies/Tutorial.h"
#include "game/enemies/TutorialSpawn.h"
#include "media/input/Input.h"
#include "media/render/Screen.h"
#include "media/ui/RectTransform.h"
#include "media/ui/Text.h"
#include "platform/animation.h"

namespace grombolt {
namespace {

// Find passes over inactive objects, so this is false for a hidden object as well as for one that
// is gone.
bool Shown(const BattleWorld& battle, const std::string& path) { return battle.world->Find(path) != nullptr; }

// ---- the hints of the tutorial scene, on a phone and at a desktop ----

struct DeviceCase {
  const char* name;
  bool touch;
  bool leftHanded;
  const char* walkText;
};

void PrintTo(const DeviceCase& row, std::ostream* out) { *out << row.name; }

// The scene "Tutorial" as built, on the headless screen, driven by touches or by keys and the mouse.
class TutorialHintsTest : public ::testing::TestWithParam<DeviceCase> {
 protected:
  void SetUp() override {
    // The platform has to be chosen before the scene loads, because the hints differ between a
    // phone and a desktop from the first step.
    Input::Of(*battle.world).SetTouchPlatform(GetParam().touch);
    // The settings as a player left them, kept when the scene's own settings object comes.
    battle.Read(R"([{"name": "Settings", "components": [{"kind": "OthersManager"}]}])");
    // Changed on the live settings object, which must exist before the scene comes: the scene's
    // controls are laid out for the left or right hand by it.
    OthersManager::instance->info.useControlLeftHand = GetParam().leftHanded;
    battle.world->scenes().LoadNow("Tutorial");
    battle.Step();
  }
  // On a phone an arrow stands right above the control its hint is about.
  void ExpectArrowOver(const std::string& hint, const std::string& control) const {
    if (!GetParam().touch) return;
    // Only the horizontal centres are compared, to within one unit, since the arrow stands above
    // its control.
    EXPECT_NEAR(CentreOf("Hints/" + hint + "/Panel/Arrow").x, CentreOf("Controls/Tutorial/" + control).x, 1) << hint;
  }

  Vector2 CentreOf(const std::string& path) const { return battle.Get<RectTransform>(path).screenRect().center(); }
  // An event is only queued here and reaches the game in a later step, so each helper below steps
  // after queuing.
  void Queue(InputEvent::Type type, Vector2 at = {}, Key key = Key::A) { Input::Of(*battle.world).Queue({type, key, 0, 0, at}); }
  void Tap(Vector2 at) {
    // Press and release go into separate steps, so the control sees a held touch for a frame.
    Queue(InputEvent::Type::TouchDown, at);
    battle.Step();
    Queue(InputEvent::Type::TouchUp, at);
    battle.Step();
  }
  // The first touch of the driving stick, or a moment on the keys.
  void Drive() {
    if (GetParam().touch) return Tap(CentreOf("Controls/Tutorial/MoveJoystick"));
    Queue(InputEvent::Type::KeyDown, {}, Key::D);
    battle.Step(2);
    Queue(InputEvent::Type::KeyUp, {}, Key::D);
    battle.Step();
  }
  // A tap on the shooting area (the half of the screen away from the driving thumb), or a click.
  void Shoot() {
    const Screen& screen = Screen::Of(*battle.world);
    // A point inside the shooting half: three quarters across for a right-handed player, one
    // quarter for a left-handed one. On a screen 1000 wide that is 750 or 250.
    Vector2 area{screen.width() * (GetParam().leftHanded ? 0.25f : 0.75f), screen.height() * 0.6f};
    if (GetParam().touch) return Tap(area);
    Queue(InputEvent::Type::MouseDown, area);
    Queue(InputEvent::Type::MouseUp, area);
    battle.Step();
  }
  // A tap on the aiming stick, or a click.
  void AimAndShoot() {
    if (GetParam().touch) return Tap(CentreOf("Controls/Tutorial/AttackButton"));
    Shoot();
  }
  HeroTank& hero() const { return *GameManager::hero; }
  // The controls it switches, which a desktop's hidden layout keeps out of Find's reach.
  Tutorial& tutorial() const { return battle.Get<Tutorial>("Tutorial"); }

  // Declared before the world, so it is created first and destroyed last, and also catches what
  // the world logs while it is built and torn down.
  LogCapture log;
  BattleWorld battle;
};

// The tank's tag tells how far the tutorial is: "Untagged" keeps the enemies from seeing it, and
// "Hero" comes with the first use of the last control. The protection from damage does not depend
// on this and stays on throughout.
TEST_P(TutorialHintsTest, EachHintFollowsTheFirstUseOfTheLastAndTheEnemiesSeeTheTankOnlyAtTheEnd) {
  ASSERT_TRUE(GameManager::hero);
  EXPECT_TRUE(Shown(battle, "Hints/TutorialWalk"));
  EXPECT_EQ(battle.Get<Text>("Hints/TutorialWalk/Panel/Caption").text, GetParam().walkText);
  EXPECT_EQ(Shown(battle, "Hints/TutorialWalk/Panel/Arrow"), GetParam().touch) << "the arrow points at a stick only phones show";
  ExpectArrowOver("TutorialWalk", "MoveJoystick");
  EXPECT_FALSE(Shown(battle, "Hints/TutorialShoot"));
  // activeSelf reads the control's own switch, which works even on a desktop, where the layout
  // around it is hidden.
  EXPECT_FALSE(tutorial().AttackArea->activeSelf());
  EXPECT_FALSE(tutorial().AttackButton->activeSelf());
  EXPECT_EQ(hero().object().tag(), "Untagged");
  EXPECT_TRUE(hero().noTakingDamage());

  Shoot();
  // Longer than the two second wait before the shooting hint, so a wait wrongly started by this
  // early shot would have shown it.
  battle.StepSeconds(3);
  EXPECT_FALSE(Shown(battle, "Hints/TutorialShoot")) << "a shot before its hint teaches nothing";

  Drive();
  EXPECT_FALSE(Shown(battle, "Hints/TutorialWalk"));
  battle.StepSeconds(1);
  Drive();  // a second time does not start the wait again
  // About 1.9 s after the first drive nothing shows yet, and 0.2 s later the hint is due at 2 s.
  // Had the second drive restarted the wait, only about 1.1 s would have passed by then.
  battle.StepSeconds(0.85f);
  EXPECT_FALSE(Shown(battle, "Hints/TutorialShoot"));
  battle.StepSeconds(0.2f);
  EXPECT_TRUE(Shown(battle, "Hints/TutorialShoot"));
  EXPECT_EQ(Shown(battle, "Hints/AnimationShoot/Ring"), GetParam().touch);
  EXPECT_TRUE(tutorial().AttackArea->activeSelf());
  if (GetParam().touch) {
    Vector2 ring = CentreOf("Hints/AnimationShoot/Ring");
    EXPECT_TRUE(battle.Get<RectTransform>("Controls/Tutorial/AttackArea").screenRect().Contains(ring)) << "the ring pulses on the area";
  }

  Shoot();
  EXPECT_FALSE(Shown(battle, "Hints/TutorialShoot"));
  EXPECT_FALSE(Shown(battle, "Hints/AnimationShoot"));
  // The aiming hint comes 4 s after the first shot that counts: 2 s, another shot, then 1.9 s
  // falls just short, and 0.2 s more goes past it. The shot in the middle must not restart the
  // wait.
  battle.StepSeconds(2);
  Shoot();
  battle.StepSeconds(1.9f);
  EXPECT_FALSE(Shown(battle, "Hints/TutorialAutoAimShoot"));
  battle.StepSeconds(0.2f);
  EXPECT_TRUE(Shown(battle, "Hints/TutorialAutoAimShoot"));
  // The shooting area gives way to the aiming stick, so the two are not switched on together.
  EXPECT_FALSE(tutorial().AttackArea->activeSelf());
  EXPECT_TRUE(tutorial().AttackButton->activeSelf());
  ExpectArrowOver("TutorialAutoAimShoot", "AttackButton");
  EXPECT_EQ(hero().object().tag(), "Untagged") << "still unseen until aiming is learnt";

  AimAndShoot();
  EXPECT_FALSE(Shown(battle, "Hints/TutorialAutoAimShoot"));
  EXPECT_EQ(hero().object().tag(), "Hero");

  int health = hero().countHealth;
  // Tried after the last hint, when the enemies can already see the tank.
  hero().TakeDamage(2, nullptr);
  EXPECT_EQ(hero().countHealth, health) << "the tank takes no damage for the whole tutorial";
}

INSTANTIATE_TEST_SUITE_P(Devices, TutorialHintsTest,
                         ::testing::Values(DeviceCase{"Touch", true, false, "Drag here to drive"},
                                           DeviceCase{"TouchLeftHanded", true, true, "Drag here to drive"},
                                           DeviceCase{"Desktop", false, false, "W A S D to drive"}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- the enemy bases ----

// A base with two spawn points whose animators wait to be switched on, the enemies it sends out
// made from the game's resources, and the battle controller with its death effect.
std::string BaseJson(const std::string& name, const std::string& fields) {
  // The extra fields follow a comma here, so they must not be empty or begin with one, unlike
  // those of a tank. Two health lets a test hit the base once without bringing it down. The points
  // at Z -6 and 6 are where the blasts are looked for later.
  return R"({"name": ")" + name + R"(", "tag": "Enemy", "layer": "Enemy", "position": [0, 0, 0],
    "components": [{"kind": "TutorialSpawn", "countHealth": 2,
      "spawns": [{"object": ")" + name + R"(/Left"}, {"object": ")" + name + R"(/Right"}],
      "shieldObject": {"object": ")" + name + R"(/Shield"}, "baseObject": {"object": ")" + name + R"(/Open"},
      "prefabSpawnFx": {"template": "Tutorial/SpawnFx"}, )" + fields + R"(}],
    "children": [{"name": "Shield"}, {"name": "Open", "active": false},
      {"name": "Left", "position": [0, 0, -6], "components": [{"kind": "Animator", "enabled": false}]},
      {"name": "Right", "position": [0, 0, 6], "components": [{"kind": "Animator", "enabled": false}]}]})";
}

constexpr const char* kManager = R"({"name": "GameManager", "components": [{"kind": "GameManager",
    "prefabEffectDead": {"resource": "Prefabs/Explosions/TankDestroy"}}]})";
// Leading fields for a base with a single enemy kind; the tests append the rest after a comma.
constexpr const char* kOneKind = R"("enemies": [{"template": "Enemies/EnemyTank1"}], "chances": [1])";

class TutorialSpawnTest : public ::testing::Test {
 protected:
  void Make(const std::string& bases) {
    battle.Read(std::string("[") + kManager + ", " + bases + "]");
    battle.Step();
  }
  TutorialSpawn& Base(const std::string& name) const { return battle.Get<TutorialSpawn>(name); }
  int Spawned(const std::string& kind = "EnemyTank1") const {
    int count = 0;
    // The name must match in full. The bases carry the same tag but other names, and "EnemyTank"
    // does not count an "EnemyTank1".
    for (Object* enemy : battle.world->FindAllWithTag("Enemy")) count += enemy->name() == kind;
    return count;
  }

  LogCapture log;
  BattleWorld battle;
};

TEST_F(TutorialSpawnTest, AnOpenedBaseSpawnsItsMostAfterTheFirstDelayAndStops) {
  Make(BaseJson("Base", std::string(kOneKind) + R"(, "spawnDelays": [0.5], "maxEnemies": 10, "firstSpawnDelay": 2)"));
  // Longer than the first delay of 2 s, so a timer running behind the shield would show here.
  battle.StepSeconds(3);
  EXPECT_EQ(Spawned(), 0) << "a closed base sends nothing";
  EXPECT_TRUE(Shown(battle, "Base/Shield"));

  Base("Base").Open();
  EXPECT_FALSE(Shown(battle, "Base/Shield"));
  EXPECT_TRUE(Shown(battle, "Base/Open"));
  for (const char* point : {"Base/Left", "Base/Right"}) EXPECT_TRUE(battle.Get<Animator>(point).isEnabled()) << point;
  battle.StepSeconds(1.9f);
  EXPECT_EQ(Spawned(), 0);
  battle.StepSeconds(0.2f);
  EXPECT_EQ(Spawned(), 1);
  EXPECT_NE(battle.world->Find("SpawnFx"), nullptr) << "each spawn has its effect";
  // The first enemy comes at 2 s and nine more follow 0.5 s apart, the last at 6.5 s. The wait
  // runs to about 12 s, so a base without its limit would have sent more than ten, and the last
  // effect has had time to vanish.
  battle.StepSeconds(10);
  EXPECT_EQ(Spawned(), 10);
  EXPECT_EQ(Base("Base").enemiesSpawned, 10);
  EXPECT_FALSE(Base("Base").IsScheduled("SpawnEnemy"));
  EXPECT_EQ(battle.world->Find("SpawnFx"), nullptr) << "the effects go a second after";
  EXPECT_EQ(GameManager::instance->enemies.size(), 11u) << "the base and its ten count toward the win";
}

struct WeightCase {
  const char* name;
  std::vector<int> chances;
  std::array<float, 3> shares;
};

class WeightTest : public TutorialSpawnTest, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(WeightTest, KindsAreChosenInProportionToTheirWeights) {
  // The base stays closed and may send nothing, so its draws come only from the loop below.
  Make(BaseJson("Base", R"("maxEnemies": 0)"));
  // A fixed seed makes every run draw the same numbers, so the tolerance below cannot fail by
  // chance from run to run.
  battle.world->random().Seed(12);
  Base("Base").chances = GetParam().chances;
  constexpr int kDraws = 4000;
  std::array<int, 3> counts{};
  for (int i = 0; i < kDraws; ++i) {
    int kind = Base("Base").GetNumRandEnemy();
    // Checked before the number is used as an index into the counts.
    ASSERT_TRUE(kind >= 0 && kind < 3) << kind;
    ++counts[kind];
  }
  for (int kind = 0; kind < 3; ++kind) EXPECT_NEAR(counts[kind] / float(kDraws), GetParam().shares[kind], 0.03f) << kind;
}

// A share is the weight over the sum of weights: {0, 3, 1} gives 0, 3/4 and 1/4. When the sum is
// zero or the list is empty, the choice falls back to kind 0.
INSTANTIATE_TEST_SUITE_P(Weights, WeightTest,
                         ::testing::Values(WeightCase{"HalfToTheFirst", {2, 1, 1}, {0.5f, 0.25f, 0.25f}},
                                           WeightCase{"NoneForAZeroWeight", {0, 3, 1}, {0, 0.75f, 0.25f}},
                                           WeightCase{"TheFirstWhenNothingWeighs", {0, 0, 0}, {1, 0, 0}},
                                           WeightCase{"TheFirstWithoutWeights", {}, {1, 0, 0}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TutorialSpawnTest, EachSpawnWaitsTheDelayOfTheKindJustSpawned) {
  Make(BaseJson("Base", R"("enemies": [{"template": "Enemies/EnemyTank1"}, {"template": "Enemies/EnemyTank"}],
                           "chances": [1, 1], "spawnDelays": [1, 3], "maxEnemies": 8, "firstSpawnDelay": 0.5)"));
  battle.world->random().Seed(5);
  Base("Base").Open();
  const double opened = battle.world->time().time();
  struct Spawn {
    double time;
    std::string kind;
  };
  std::vector<Spawn> spawns;
  int ones = 0;
  int plains = 0;
  // Spawns are noticed by a rise in the count of either kind. The limit of 30 s covers the slowest
  // run, 0.5 s and then seven waits of 3 s, which is 21.5 s.
  battle.StepUntil([&] {
    for (auto [kind, count] : {std::pair<const char*, int*>{"EnemyTank1", &ones}, {"EnemyTank", &plains}}) {
      if (Spawned(kind) > *count) spawns.push_back({battle.world->time().time() - opened, kind});
      *count = Spawned(kind);
    }
    return spawns.size() == 8;
  }, 30);
  ASSERT_EQ(spawns.size(), 8u);
  EXPECT_NEAR(spawns[0].time, 0.5, 0.03);
  bool bothKinds = false;
  for (std::size_t i = 1; i < spawns.size(); ++i) {
    // The wait belongs to the enemy before it, not to the one arriving: after an EnemyTank1 the
    // next comes in 1 s, after an EnemyTank in 3 s, whichever kind it is.
    double wait = spawns[i - 1].kind == "EnemyTank1" ? 1 : 3;
    EXPECT_NEAR(spawns[i].time - spawns[i - 1].time, wait, 0.03) << "after spawn " << i - 1 << ", a " << spawns[i - 1].kind;
    bothKinds = bothKinds || spawns[i].kind != spawns[0].kind;
  }
  // With one kind alone the run would not tell the two delays apart.
  EXPECT_TRUE(bothKinds) << "the seed should give both kinds";
}

TEST_F(TutorialSpawnTest, ABaseThatFallsBlowsUpItsSpawnPointsAndOpensTheNextOnce) {
  Make(BaseJson("First", std::string(kOneKind) + R"(, "spawnDelays": [1], "maxEnemies": 5,
                 "nextSpawn": {"object": "Second", "component": "TutorialSpawn"})") + ", " +
       BaseJson("Second", std::string(kOneKind) + R"(, "spawnDelays": [1], "maxEnemies": 5)"));
  Base("First").Open();
  battle.StepSeconds(1.1f);
  ASSERT_EQ(Spawned(), 1);
  TutorialSpawn& first = Base("First");
  first.TakeDamage(1, nullptr);
  EXPECT_TRUE(Shown(battle, "Second/Shield")) << "still standing: the next stays closed";
  // The shot that brings it down and another landing in the same frame.
  first.TakeDamage(1, nullptr);
  // This hit finds the base already at zero health. If it opened the second base again, two timers
  // would run there and the count of two further down would be wrong.
  first.TakeDamage(1, nullptr);
  battle.Step();
  EXPECT_FALSE(Shown(battle, "First"));
  EXPECT_FALSE(Shown(battle, "Second/Shield"));
  int pointBlasts = 0;
  for (Object* root : battle.world->RootsOf(battle.world->scenes().activeScene())) {
    Vector3 p = root->transform().position();
    // A blast counts when it stands at height 1 and 6 away along Z, on either side. Blasts
    // elsewhere, such as at the base's own centre, are left out.
    pointBlasts += root->name() == "TankDestroy" && std::abs(p.y - 1) < 1e-4f && std::abs(std::abs(p.z) - 6) < 1e-4f;
  }
  EXPECT_EQ(pointBlasts, 2) << "one blast a spawn point, lifted to 1";
  battle.StepSeconds(1.05f);
  EXPECT_EQ(Spawned(), 2) << "the first's enemy lives on and the second has sent one, not two";
  // The second base now has three enemies out, which with the first's one makes four.
  battle.StepSeconds(2);
  EXPECT_EQ(Spawned(), 4);

  // One hit takes both points of health. The base had sent three of its five, so the count
  // standing still comes from its fall and not from its limit.
  Base("Second").TakeDamage(2, nullptr);
  battle.StepSeconds(3);
  EXPECT_EQ(Spawned(), 4) << "the last base opens nothing and its timer stops with it";
}

TEST_F(TutorialSpawnTest, ABaseShortOfWeightsOrDelaysIsNamedAndStillSpawns) {
  Make(BaseJson("Base", R"("enemies": [{"template": "Enemies/EnemyTank1"}, {"template": "Enemies/EnemyTank"}],
                           "chances": [1, 1], "spawnDelays": [1], "maxEnemies": 6, "firstSpawnDelay": 0.5)"));
  // The message gives the name of the base and the number of kinds, so a mistake in the scene data
  // can be found from the log.
  EXPECT_TRUE(log.Contains("TutorialSpawn Base: \"chances\" and \"spawnDelays\" need one entry for each of the 2 \"enemies\""));
  battle.world->random().Seed(3);
  Base("Base").Open();
  // With the one delay used for both kinds, the six come at 0.5 s and then every second up to 5.5
  // s.
  battle.StepSeconds(8);
  EXPECT_EQ(Spawned("EnemyTank1") + Spawned("EnemyTank"), 6) << "a kind without its delay waits the last one";
}

// ---- the two scenes ----

TEST(TutorialCoopScene, TheTankTakesNoDamageAndTheFirstBaseOpensAtOnce) {
  LogCapture log;
  BattleWorld battle;
  battle.world->scenes().LoadNow("TutorialCoop");
  battle.Step();
  ASSERT_TRUE(GameManager::hero);
  EXPECT_TRUE(GameManager::hero->noTakingDamage());
  EXPECT_EQ(GameManager::hero->object().tag(), "Hero") << "seen by the enemies from the start";
  EXPECT_FALSE(Shown(battle, "FirstBase/Shield"));
  EXPECT_TRUE(Shown(battle, "SecondBase/Shield"));
  // The shield being down is not enough: the spawn timer must be running too.
  EXPECT_TRUE(battle.Get<TutorialSpawn>("FirstBase").IsScheduled("SpawnEnemy"));
}

struct SceneCase {
  const char* name;
};

class WinnableTest : public ::testing::TestWithParam<SceneCase> {};

// The bot of --autoplay plays it headless, without the in-battle menu, until the battle controller
// calls the win.
TEST_P(WinnableTest, TheAutoplayBotWinsIt) {
  LogCapture log;
  BattleWorld battle;
  // Switched on before the scene loads, so the bot plays from the first step.
  Input::Of(*battle.world).SetAutoplay(true);
  battle.world->scenes().LoadNow(GetParam().name);
  battle.Step();
  // The battle has 120 s of game time to be won. The instance is tested first, because the
  // condition must also hold up when there is no battle controller.
  EXPECT_TRUE(battle.StepUntil([] { return GameManager::instance && GameManager::instance->isShowWinGameOverMenu(); }, 120));
  EXPECT_TRUE(log.Contains("ended: win"));
  EXPECT_FALSE(log.Contains("ended: lose"));
}

INSTANTIATE_TEST_SUITE_P(Scenes, WinnableTest, ::testing::Values(SceneCase{"Tutorial"}, SceneCase{"TutorialCoop"}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace grombolt

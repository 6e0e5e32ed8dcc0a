#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleWorld.h"
#include "game/battle/BaseTank.h"
#include "game/projectiles/Barrel.h"
#include "game/projectiles/BulletCurve.h"
#include "game/projectiles/Explosion.h"
#include "game/projectiles/Mine.h"

namespace grombolt {
namespace {

std::string At(const std::string& name, const std::string& templ, Vector3 p) {
  return R"({"name": ")" + name + R"(", "template": ")" + templ + R"(", "position": [)" + std::to_string(p.x) + ", " +
         std::to_string(p.y) + ", " + std::to_string(p.z) + "]}";
}

// The arena floor: its top is at height 0.
constexpr const char* kFloor = R"({"name": "Ground", "layer": "Ground", "components": [
    {"kind": "BoxCollider", "center": [0, -0.5, 0], "size": [80, 1, 80]}]})";

// A wall between the shell's start and its target, taller than the arc.
constexpr const char* kWall = R"({"name": "Wall", "tag": "Wall", "layer": "Wall", "position": [-4, 0, 0],
    "components": [{"kind": "BoxCollider", "center": [0, 4, 0], "size": [0.5, 8, 8]}]})";

// One small arena: a shell called "Shell" and what stands around it.
class Arena {
 public:
  explicit Arena(const std::vector<std::string>& objects) {
    std::string json = "[";
    for (const std::string& o : objects) json += (json.size() > 1 ? "," : "") + o;
    battle.Read(json + "]");
  }
  void Fire(Vector3 target, bool isHero = true) {
    auto& shell = battle.Get<BulletCurve>("Shell");
    shell.SetLayer(isHero);
    shell.Shoot(target);
  }
  Object* shell() const { return battle.world->Find("Shell"); }
  Vector3 shellAt() const { return shell()->transform().position(); }
  std::vector<Explosion*> explosions() const { return battle.world->FindAll<Explosion>(); }
  std::vector<Mine*> mines() const { return battle.world->FindAll<Mine>(); }
  float now() const { return battle.world->time().time(); }
  template <class F>
  bool StepUntil(F done, float seconds) {
    return battle.StepUntil(done, seconds);
  }
  bool StepUntilBang(float seconds) {
    return StepUntil([&] { return !explosions().empty(); }, seconds);
  }
  BaseTank& tank(const std::string& name) const { return *battle.Find(name).GetComponent<BaseTank>(); }
  int LayerOf(const Object& object) const { return object.layer(); }
  int Layer(const char* name) const { return battle.world->project().LayerIndex(name); }

  BattleWorld battle;
};

// The flight is scripted frame by frame: the tolerance is a frame and a half of travel.
constexpr float kFrameTravel = 1.5f * 6 * HeadlessWorld::kFrame;

struct ArcCase {
  const char* what;
  Vector3 target;
  float flightSeconds;
};

TEST(ArcingShell, RisesToItsTopAtHalfTimeMeetsItsTargetAndDivesOnPastItUntilItStops) {
  for (const ArcCase& c : {ArcCase{"12 units at speed 6", {-12, 0, 0}, 2}, ArcCase{"across the ground", {3.6f, 0, 4.8f}, 1},
                           ArcCase{"up a slope", {4.8f, 3.6f, 0}, 1}}) {
    SCOPED_TRACE(c.what);
    Arena arena({At("Shell", "Shots/BulletCurve", {0, 0, 0})});
    arena.Fire(c.target);
    arena.battle.StepSeconds(c.flightSeconds / 2);
    EXPECT_NEAR(Vector3::Distance(arena.shellAt(), c.target * 0.5f + Vector3{0, 4, 0}), 0, kFrameTravel);
    arena.battle.StepSeconds(c.flightSeconds / 2);
    EXPECT_NEAR(Vector3::Distance(arena.shellAt(), c.target), 0, kFrameTravel);
    arena.battle.StepSeconds(c.flightSeconds / 2);
    Vector3 end = c.target * 1.5f - Vector3{0, 4, 0};
    EXPECT_NEAR(Vector3::Distance(arena.shellAt(), end), 0, kFrameTravel);
    arena.battle.StepSeconds(1);
    EXPECT_NEAR(Vector3::Distance(arena.shellAt(), end), 0, kFrameTravel);
  }
}

struct LandingCase {
  const char* what;
  Vector3 target;
  Vector3 landing;
  float flightSeconds;
};

// Fired from muzzle height onto the floor, the shell comes down at its target (pushed out to 2
// units when nearer), marked on the ground while it flies, and explodes on the ground there.
TEST(ArcingShell, LandsOnTheFloorAtItsTargetButNeverNearerThanTwoUnits) {
  for (const LandingCase& c : {LandingCase{"far target", {-12, 0, 0}, {-12, 0, 0}, 2},
                               LandingCase{"one unit away", {0, 0, 1}, {0, 0, 2}, 1.0f / 3},
                               LandingCase{"right under the muzzle", {0, 0, 0}, {2, 0, 0}, 1.0f / 3}}) {
    SCOPED_TRACE(c.what);
    Arena arena({kFloor, At("Shell", "Shots/BulletCurve", {0, 0.6f, 0})});
    arena.Fire(c.target);
    float fired = arena.now();
    Object* marker = arena.battle.world->Find("CurveMarker");
    ASSERT_NE(marker, nullptr) << "the landing point is marked on the ground";
    Vector3 marked = marker->transform().position();
    EXPECT_NEAR(Vector3::Distance({marked.x, 0, marked.z}, c.landing), 0, 1e-3f);
    ASSERT_TRUE(arena.StepUntilBang(3));
    EXPECT_NEAR(arena.now() - fired, c.flightSeconds, 0.1f);
    Vector3 bang = arena.explosions().front()->transform().position();
    EXPECT_NEAR(Vector3::Distance(bang, c.landing), 0, 0.4f);
    EXPECT_FLOAT_EQ(bang.y, 0);
    arena.battle.Step();
    EXPECT_EQ(arena.battle.world->Find("CurveMarker"), nullptr) << "the mark goes when the shell lands";
  }
}

TEST(ArcingShell, FliesOverAWallInItsWay) {
  Arena arena({kFloor, kWall, At("Shell", "Shots/BulletCurve", {0, 0.6f, 0})});
  arena.Fire({-12, 0, 0});
  ASSERT_TRUE(arena.StepUntilBang(3));
  EXPECT_LT(arena.explosions().front()->transform().position().x, -11);
}

// The player's blast must spare the player; an enemy's keeps its template's layer.
TEST(ArcingShell, TakesItsSidesLayerAndOnlyThePlayersBlastMovesToThePlayersShotLayer) {
  for (bool isHero : {true, false}) {
    SCOPED_TRACE(isHero ? "player" : "enemy");
    Arena arena({kFloor, At("Shell", "Shots/BulletCurve", {0, 0.6f, 0})});
    arena.Fire({-6, 0, 0}, isHero);
    EXPECT_EQ(arena.LayerOf(*arena.shell()), arena.Layer(isHero ? "BulletHeroCurve" : "BulletEnemyCurve"));
    ASSERT_TRUE(arena.StepUntilBang(3));
    const Template& blast = arena.battle.Get<BulletCurve>("Shell").explosionPrefab;
    int expected = isHero ? arena.Layer("BulletHero") : blast.root()->layer();
    EXPECT_EQ(arena.LayerOf(arena.explosions().front()->object()), expected);
  }
}

TEST(ArcingShell, HurtsTheTankItLandsOnAndIgnoresWhatTouchesItInItsLastHalfSecond) {
  Arena arena({kFloor, At("Shell", "Shots/BulletCurve", {0, 0.6f, 0}), At("Target", "Tanks/Target", {-6, 0, 0}),
               At("Late", "Tanks/Target", {0, 0, 30})});
  arena.Fire({-6, 0, 0});
  ASSERT_TRUE(arena.StepUntilBang(3));
  float bang = arena.now();
  EXPECT_EQ(arena.tank("Target").countHealth, 2);
  // Once the blast has closed, a second tank drives into the shell that still lies there.
  arena.battle.StepSeconds(Explosion::kColliderSeconds + 0.02f);
  arena.battle.Find("Late").transform().SetPosition(arena.shellAt() - Vector3{0, 0.6f, 0});
  arena.battle.Step(2);
  ASSERT_NE(arena.shell(), nullptr);
  EXPECT_EQ(arena.tank("Late").countHealth, 3);
  EXPECT_EQ(arena.explosions().size(), 1u);
  ASSERT_TRUE(arena.StepUntil([&] { return arena.shell() == nullptr; }, 0.2f));
  EXPECT_NEAR(arena.now() - bang, BulletCurve::kRemoveSeconds, 2 * HeadlessWorld::kFrame);
}

// A mine shell lays its mine where it comes down, armed with the shell's fuse.
TEST(MineShell, LaysAMineThatGoesOffByItselfWhenItsFuseRunsOut) {
  Arena arena({kFloor, At("Shell", "Shots/BulletCurveMine", {0, 0.6f, 0})});
  arena.Fire({-6, 0, 0});
  ASSERT_TRUE(arena.StepUntil([&] { return !arena.mines().empty(); }, 3));
  float laid = arena.now();
  Vector3 at = arena.mines().front()->transform().position();
  EXPECT_NEAR(Vector3::Distance(at, {-6, 0, 0}), 0, 0.4f);
  arena.battle.Step();
  EXPECT_EQ(arena.shell(), nullptr);
  ASSERT_TRUE(arena.StepUntilBang(6));
  EXPECT_NEAR(arena.now() - laid, 5, 2 * HeadlessWorld::kFrame);
  EXPECT_TRUE(arena.StepUntil([&] { return arena.mines().empty(); }, HeadlessWorld::kFrame));
}

struct MineCase {
  const char* what;
  std::vector<std::string> around;
  // Sets the mine off; answers when it was reached.
  float (*trigger)(Arena&);
  float delay;
};

// A mine lying at the origin with a long fuse, set off by what comes near it.
TEST(Mine, GoesOffWhenATankOrABarrelTouchesItOrABlastReachesIt) {
  const MineCase cases[] = {
      {"a tank drives over it", {At("Tank", "Tanks/Target", {0, 0, 20})},
       [](Arena& a) {
         a.battle.Find("Tank").transform().SetPosition({0, 0, 1});
         return a.now();
       },
       0},
      {"a barrel is pushed onto it", {At("Barrel", "Arena/Barrel", {0, 0, 20})},
       [](Arena& a) {
         a.battle.Find("Barrel").transform().SetPosition({0.8f, 0, 0});
         return a.now();
       },
       0},
      {"a barrel blows up beside it", {At("Barrel", "Arena/Barrel", {2.5f, 0, 0})},
       [](Arena& a) {
         a.battle.Get<Barrel>("Barrel").Boom();
         // The barrel's blast appears at the end of this frame and catches the mine in the next.
         a.battle.Step();
         return a.now() + HeadlessWorld::kFrame;
       },
       0.05f},
  };
  for (const MineCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> objects = c.around;
    objects.push_back(kFloor);
    objects.push_back(At("Mine", "Shots/Mine", {0, 0, 0}));
    Arena arena(objects);
    arena.battle.Get<Mine>("Mine").StartTimerBoom(60);
    arena.battle.Step();
    float reached = c.trigger(arena);
    ASSERT_TRUE(arena.StepUntil([&] { return arena.battle.world->Find("Mine") == nullptr; }, 1));
    EXPECT_NEAR(arena.now() - reached, c.delay, HeadlessWorld::kFrame + 1e-3f);
    int mineBlasts = 0;
    for (Explosion* e : arena.explosions()) mineBlasts += e->object().name() == "ExplosionMine" ? 1 : 0;
    EXPECT_EQ(mineBlasts, 1);
  }
}

}  // namespace
}  // namespace grombolt

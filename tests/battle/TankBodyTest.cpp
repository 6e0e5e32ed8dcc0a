/*
 * Drives single tanks built from JSON through steering, aiming, reloading, damage and recoil. The
 * fixture reads a camera, a battle controller and one tank, runs a step, and then each test calls
 * the tank directly and steps the world to see the result. Directions are tied together by the
 * camera: up the screen is world -X and right is world +Z, so the expected values of driving and
 * aiming both depend on it. The test of enemy reload times builds its own world, because it needs
 * many tanks and no time passed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BattleWorld.h"
#include "engine/Log.h"
#include "game/battle/GameManager.h"
#include "game/enemies/TutorialTarget.h"
#include "media/render/Camera.h"
#include "physics/Rigidbody.h"

namespace grombolt {
namespace {

// A tank on its rigid body with a turret under a model turned so that the turret's Z points down,
// as the tank templates are built. The player's tank drives; a target stands.
std::string TankJson(const std::string& name, const std::string& fields, const std::string& kind = "HeroTank") {
  // Any kind other than HeroTank is tagged as an enemy.
  std::string tag = kind == "HeroTank" ? "Hero" : "Enemy";
  // The extra fields are pasted straight after a complete field, so they must be empty or begin
  // with a comma. The bar's X scale of 0.7 is the full bar that the damage cases multiply.
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "components": [
      {"kind": "Rigidbody", "useGravity": false, "freezeRotationX": true, "freezeRotationZ": true},
      {"kind": "BoxCollider", "size": [2, 1, 2]},
      {"kind": ")" + kind + R"(", "tankTowerObject": {"object": ")" + name + R"(/Model/Tower"},
       "healthBar": {"object": ")" + name + R"(/Bar"}, "startAngleTowerObject": 90)" + fields + R"(}],
     "children": [{"name": "Model", "rotation": [90, 0, 0], "children": [{"name": "Tower"}]},
                  {"name": "Bar", "scale": [0.7, 0.1, 0.1]}]})";
}

class TankBodyTest : public ::testing::Test {
 protected:
  void Make(const std::string& fields = "") {
    // With a battle controller the player's tank takes orders only from the controls, here the test.
    battle.Read(std::string("[") + kBattleCamera + R"(, {"name": "GameManager", "components": [{"kind": "GameManager"}]},)" +
                TankJson("Tank", fields) + "]");
    battle.Step();
  }
  BaseTank& tank() { return battle.Get<BaseTank>("Tank"); }

  BattleWorld battle;
};

// The course is (-axis.y, 0, axis.x), shortened to length 1 when longer: the axis (1, 1) gives
// (-1, 0, 1) and then (-0.70711, 0, 0.70711).
struct Drive {
  const char* name;
  Vector2 axis;
  Vector3 moveVec;   // after the physics step
  float heading;     // world yaw the hull turns to
};

void PrintTo(const Drive& c, std::ostream* out) { *out << c.name; }

class DriveTest : public TankBodyTest, public ::testing::WithParamInterface<Drive> {};

TEST_P(DriveTest, TheAxisBecomesAWorldCourseTheHullTurnsTo) {
  Make();
  tank().MoveTo(GetParam().axis);
  // This must outlast the longest turn, the half turn of "Down", which takes 180 / (35 *
  // moveForce) seconds.
  battle.StepSeconds(1.5f);
  Vector3 expected = GetParam().moveVec;
  EXPECT_NEAR(tank().moveVec.x, expected.x, 1e-4f);
  EXPECT_NEAR(tank().moveVec.z, expected.z, 1e-4f);
  // The body's velocity is the course times the force, so a shortened diagonal drives no faster
  // than a straight course.
  EXPECT_NEAR((tank().rigBody->velocity() - expected * tank().moveForce).magnitude(), 0, 1e-3f);
  // Compared as a difference of angles, because a yaw read back as 270 is the same heading as -90.
  EXPECT_NEAR(DeltaAngle(tank().transform().eulerAngles().y, GetParam().heading), 0, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Axes, DriveTest,
                         ::testing::Values(Drive{"Up", {0, 1}, {-1, 0, 0}, 0}, Drive{"Right", {1, 0}, {0, 0, 1}, 90},
                                           Drive{"Down", {0, -1}, {1, 0, 0}, -180}, Drive{"Left", {-1, 0}, {0, 0, -1}, -90},
                                           Drive{"DiagonalShortenedToMaxForce", {1, 1}, {-0.70711f, 0, 0.70711f}, 45}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(TankBodyTest, TheHullTurnsAtMostThirtyFiveDegreesPerForceASecond) {
  Make(R"(, "moveForce": 2)");
  tank().MoveTo({1, 0});  // a quarter turn to heading 90
  battle.Step(25);        // half a second at 70 degrees a second
  // Force 2 gives 70 degrees a second, and 25 steps of 0.02 s give 35 degrees. The tolerance of
  // 1.5 leaves room for one step's turn of 1.4 degrees.
  EXPECT_NEAR(tank().transform().eulerAngles().y, 35, 1.5f);
}

TEST_F(TankBodyTest, AZeroAxisStopsTheTankAndASleepingTankNeverMoves) {
  Make();
  tank().MoveTo({0, 1});
  battle.Step(5);
  tank().MoveTo({0, 0});
  // A single step must be enough: the tank stops dead and does not coast.
  battle.Step();
  EXPECT_EQ(tank().rigBody->velocity(), Vector3::zero());
  // Set while the tank stands still, so any speed afterwards could come only from the new order.
  tank().isSleepMove = true;
  tank().MoveTo({1, 0});
  battle.Step(5);
  EXPECT_EQ(tank().rigBody->velocity(), Vector3::zero());
}

// The turret angle is 0 up the screen and grows toward the left. It is compared as a plain number,
// so "Below" must give -180 and not 180.
struct Aim {
  const char* name;
  Vector2 offset;  // of the touch from the tank on screen
  float angleTower;
};

void PrintTo(const Aim& c, std::ostream* out) { *out << c.name; }

class AimTest : public TankBodyTest, public ::testing::WithParamInterface<Aim> {};

TEST_P(AimTest, ATouchAroundTheTankTurnsTheTurretToThatSideOfTheScreen) {
  Make();
  Camera& camera = *Camera::main(*battle.world);
  // The touch is placed relative to the tank's own point on the screen, so the cases hold wherever
  // the camera puts the tank.
  Vector3 s = camera.WorldToScreenPoint(tank().transform().position());
  tank().CalculateAngleTower({s.x + GetParam().offset.x, s.y + GetParam().offset.y}, false);
  EXPECT_NEAR(tank().angleTower, GetParam().angleTower, 1e-3f);
  // The turret's world heading follows the screen direction: 0 faces world -X, up the screen.
  Transform& tower = *tank().transform().Find("Model/Tower");
  Vector3 barrel = tower.TransformDirection({-1, 0, 0});
  // Projecting both ends of the barrel and subtracting gives its direction as seen on the screen.
  // Only the direction matters, as the length depends on the camera, hence the normalizing below.
  Vector3 screenDirection = camera.WorldToScreenPoint(tower.position() + barrel) - camera.WorldToScreenPoint(tower.position());
  Vector2 wanted = GetParam().offset.normalized();
  Vector2 got = Vector2{screenDirection.x, screenDirection.y}.normalized();
  EXPECT_NEAR(got.x, wanted.x, 0.02f);
  EXPECT_NEAR(got.y, wanted.y, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(ScreenSides, AimTest,
                         ::testing::Values(Aim{"Right", {100, 0}, -90}, Aim{"Above", {0, 100}, 0}, Aim{"Left", {-100, 0}, 90},
                                           Aim{"Below", {0, -100}, -180}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(TankBodyTest, TheTurretKeepsItsHeadingWhileTheHullTurns) {
  Make();
  // Right on the screen is world +Z. The hull is then sent down the screen, a half turn, and
  // barrel.z staying near 1 shows that the turret did not turn with it.
  tank().SetAngleTower({1, 0});
  tank().MoveTo({0, -1});
  battle.StepSeconds(2);
  Transform& tower = *tank().transform().Find("Model/Tower");
  Vector3 barrel = tower.TransformDirection({-1, 0, 0});
  EXPECT_NEAR(barrel.z, 1, 1e-3f);
}

TEST_F(TankBodyTest, ReloadSlotsAllowThatManyShotsAtOnceThenRechargeOnTheirOwn) {
  Make(R"(, "countBulletsIndependent": 3, "reloadDuration": 1)");
  // True is passed where a shot is to be taken, false where the test just asks whether one is
  // ready. Three shots without a step between them use up the three slots, and the fourth finds
  // none.
  EXPECT_TRUE(tank().IsAccessShoot(true));
  EXPECT_TRUE(tank().IsAccessShoot(true));
  EXPECT_TRUE(tank().IsAccessShoot(true));
  EXPECT_FALSE(tank().IsAccessShoot(true));
  battle.StepSeconds(0.9f);
  EXPECT_FALSE(tank().IsAccessShoot(false));
  // 0.9 + 0.12 makes 1.02 s, just past the one second reload.
  battle.StepSeconds(0.12f);
  EXPECT_TRUE(tank().IsAccessShoot(false));
}

TEST_F(TankBodyTest, AddedSlotsAreReadyAndNothingOutsideTheSlotsIsRead) {
  Make(R"(, "countBulletsIndependent": 1)");
  EXPECT_TRUE(tank().IsAccessShoot(true));
  // The count is raised after the first slot was spent. The new slot must be ready at once, giving
  // one more shot and no second one, and the list of times must have grown to match.
  tank().countBulletsIndependent = 2;
  EXPECT_TRUE(tank().IsAccessShoot(true));
  EXPECT_FALSE(tank().IsAccessShoot(true));
  EXPECT_EQ(tank().reloadingTimes.size(), 2u);
}

struct FrameRate {
  const char* name;
  double hertz;
};

void PrintTo(const FrameRate& c, std::ostream* out) { *out << c.hertz << " Hz"; }

class ReloadPaceTest : public TankBodyTest, public ::testing::WithParamInterface<FrameRate> {};

// A trigger held down asks for a shot every frame; a slot's overshoot past ready counts toward the
// next reload, so the pace is the weapon's and not the screen's.
TEST_P(ReloadPaceTest, AHeldTriggerFiresAtTheReloadPaceWhateverTheFrameRate) {
  Make(R"(, "countBulletsIndependent": 1, "reloadDuration": 0.15)");
  // The world is stepped by one screen frame, not by the usual test step, because the frame length
  // is what varies here.
  const double frame = 1 / GetParam().hertz;
  const int frames = static_cast<int>(std::lround(3 * GetParam().hertz));
  int shots = 0;
  for (int i = 0; i < frames; ++i) {
    // The shot is asked for before the step, so the first falls at time 0 and the last request
    // comes one frame before 3 s.
    shots += tank().IsAccessShoot(true) ? 1 : 0;
    battle.world->Step(frame);
  }
  // Shots fall at 0, 0.15 and so on up to 2.85, which makes 20. At 50 Hz a reload is 7.5 frames:
  // were the overshoot dropped, each would take 8 frames, or 0.16 s, and only 19 shots would fit.
  EXPECT_EQ(shots, 20) << "one at once, then one every 0.15 s of 3 s";
}

INSTANTIATE_TEST_SUITE_P(Screens, ReloadPaceTest,
                         ::testing::Values(FrameRate{"At30Hz", 30}, FrameRate{"At50Hz", 50}, FrameRate{"At60Hz", 60},
                                           FrameRate{"At75Hz", 75}, FrameRate{"At144Hz", 144}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(TankBodyTest, AnIdleSlotBanksNothing) {
  Make(R"(, "countBulletsIndependent": 1, "reloadDuration": 1)");
  // If idle time counted as overshoot, the five seconds would make the slot ready again right
  // after the first shot. The later waits of 0.98 and 0.04 s bracket a full reload of one second.
  battle.StepSeconds(5);
  EXPECT_TRUE(tank().IsAccessShoot(true));
  EXPECT_FALSE(tank().IsAccessShoot(true)) << "five idle seconds are not five shots";
  battle.StepSeconds(0.98f);
  EXPECT_FALSE(tank().IsAccessShoot(false)) << "nor a shorter reload";
  battle.StepSeconds(0.04f);
  EXPECT_TRUE(tank().IsAccessShoot(false));
}

TEST(TankStart, EnemySlotsThatStartChargedVaryByUpToThirtyPercent) {
  BattleWorld battle;
  std::string tanks = "[";
  for (int i = 0; i < 20; ++i) {
    tanks += (i ? "," : "") + TankJson("Enemy" + std::to_string(i),
                                       R"(, "countBulletsIndependent": 2, "reloadDuration": 2, "needStartReloading": true)",
                                       "TutorialTarget");
  }
  tanks += "," + TankJson("Hero", R"(, "isHero": true, "countBulletsIndependent": 2, "reloadDuration": 2, "needStartReloading": true)") +
           "]";
  battle.Read(tanks);
  // A step of zero seconds lets the tanks start without any reload time running off, so the slots
  // still hold their starting values.
  battle.world->Step(0);
  // Both start outside the expected range, so the first slot read replaces them.
  float least = 10;
  float most = 0;
  for (int i = 0; i < 20; ++i) {
    for (float slot : battle.Get<BaseTank>("Enemy" + std::to_string(i)).reloadingTimes) {
      least = std::min(least, slot);
      most = std::max(most, slot);
    }
  }
  // Thirty percent either way of 2 s is 1.4 to 2.6. Forty slots are sampled, so the tighter limits
  // of 1.9 and 2.1 fail if all of them start at exactly 2. The hero's slots must not vary at all.
  EXPECT_GE(least, 1.4f);
  EXPECT_LE(most, 2.6f);
  EXPECT_LT(least, 1.9f) << "no variation";
  EXPECT_GT(most, 2.1f) << "no variation";
  for (float slot : battle.Get<BaseTank>("Hero").reloadingTimes) EXPECT_EQ(slot, 2);
}

// The bar scale is (health - damage) / health * 0.7 and is not limited at either end: "Overkill"
// gives (1 - 5) / 1 * 0.7 = -2.8, and healing 3 by 2 stretches the bar to 5/3 of its full length.
struct Hit {
  const char* name;
  int health;
  int damage;
  float barScale;
  bool destroyed;
};

void PrintTo(const Hit& c, std::ostream* out) { *out << c.name; }

class DamageTest : public TankBodyTest, public ::testing::WithParamInterface<Hit> {};

TEST_P(DamageTest, HealthAndTheTanksOwnBarFollowEachHit) {
  Make(R"(, "countHealth": )" + std::to_string(GetParam().health));
  BaseTank& hit = tank();
  hit.TakeDamage(GetParam().damage, nullptr);
  // Health and bar are read before the step, as a destroyed tank is gone after it. From then on it
  // is looked up by name and the reference is left alone.
  EXPECT_EQ(hit.countHealth, GetParam().health - GetParam().damage);
  EXPECT_NEAR(hit.transform().Find("Bar")->localScale().x, GetParam().barScale, 1e-4f);
  battle.Step();
  EXPECT_EQ(battle.world->Find("Tank") == nullptr, GetParam().destroyed);
}

INSTANTIATE_TEST_SUITE_P(Hits, DamageTest,
                         ::testing::Values(Hit{"OneOfThree", 3, 1, 2.0f / 3 * 0.7f, false}, Hit{"Overkill", 1, 5, -4 * 0.7f, true},
                                           Hit{"NegativeHeals", 3, -2, 5.0f / 3 * 0.7f, false}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(TankBodyTest, AHitOnATankBelowZeroHealthDoesNothing) {
  Make(R"(, "countHealth": 1)");
  BaseTank& dying = tank();
  dying.TakeDamage(5, nullptr);
  // Both hits land before any step, while the dying tank still exists. The first leaves 1 - 5 =
  // -4, and a second one that counted would make it -9.
  dying.TakeDamage(5, nullptr);
  EXPECT_EQ(dying.countHealth, -4);
}

TEST_F(TankBodyTest, AShotKicksTheTurretBackAndItReturns) {
  Make();
  Transform& tower = *tank().transform().Find("Model/Tower");
  tank().TowerKickBack();
  // The tower has no position in the JSON and so rests at zero, which makes the length of its
  // local position the size of the kick. Two steps catch it pushed out, ten more let it come back.
  battle.Step(2);
  Vector3 kicked = tower.localPosition();
  EXPECT_GT(kicked.magnitude(), 0.02f);
  // Barrel along the turret's -X: the kick goes the other way, along its +X.
  EXPECT_GT(kicked.x, 0);
  battle.Step(10);
  EXPECT_LT(tower.localPosition().magnitude(), 0.03f);
}

}  // namespace
}  // namespace grombolt

/*
 * Runs enemy tanks in a simulated battle and checks how they wander, see the player's tank, aim
 * and fire. A test describes its objects as JSON strings and has the world read them; they start
 * on the first step, so settings that shape the start go in before it. After that the test either
 * steps game time on and looks at positions, timers and spawned projectiles, or calls
 * IsAccessShoot or AddBullet directly, leaving reload and waiting out of it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EnemyWorld.h"
#include "engine/Log.h"
#include "game/enemies/Boss.h"
#include "game/enemies/Dron.h"
#include "game/enemies/EnemyTank.h"
#include "game/enemies/EnemyTank1.h"
#include "game/enemies/EnemyTank2.h"
#include "game/enemies/EnemyTank3.h"
#include "game/enemies/Turel.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/BulletCurve.h"
#include "game/projectiles/BulletLaser.h"
#include "game/projectiles/BulletTarget.h"
#include "physics/Rigidbody.h"

namespace grombolt {
namespace {

using W = EnemyWorld;

// Smallest rise of a slot within one step that counts as a shot. It has to lie above the small
// climb back to 0 and below the reload time: a slot going from -0.01 to 0 is ignored, one going
// from 0 to 0.7 is a shot.
constexpr float kFreshReload = 0.05f;

class EnemyTest : public ::testing::Test {
 protected:
  BaseEnemyTank& enemy() const { return world.Get<BaseEnemyTank>("Enemy"); }
  Vector3 enemyPosition() const { return enemy().transform().position(); }
  // Puts the player's tank's two probe points `apart` units apart across the line of sight, at ray height.
  void SpreadProbes(float apart) {
    // Assumes the enemy looks along Z, so that across means X. With the player's tank at x = 0 and
    // `apart` 2, the probes land at x = -1 and x = 1.
    Vector3 p = world.hero().transform().position();
    world.hero().checkHit1->transform().SetPosition({p.x - apart / 2, 0.6f, p.z});
    world.hero().checkHit2->transform().SetPosition({p.x + apart / 2, 0.6f, p.z});
  }
  // Lets the enemy stand still without its pending first leg, then sends it along `direction`.
  void SendAlong(Vector3 direction, float length) {
    BaseEnemyTank& e = enemy();
    // A ChangeDirection still pending would come due during the drive and draw a new leg over the
    // one set here.
    e.CancelScheduled("ChangeDirection");
    e.isSleepMove = false;
    e.startPosAfterChangeMove = e.transform().position();
    e.distanceForChangeDirection = length;
    e.moveVec = direction;
  }
  // Game times at which a reload slot of `tank` was spent, over the next `seconds`.
  std::vector<float> ShotTimes(const BaseTank& tank, float seconds) {
    std::vector<float> times;
    // Slot 0 alone is watched. Shots paid for from another slot go unseen, so a test that needs
    // the time of each shot gives the tank a single slot.
    float before = tank.reloadingTimes.at(0);
    float end = world.now() + seconds;
    while (world.now() < end) {
      world.Step();
      // A slot that ran a little past ready settles at 0: only a fresh reload counts.
      if (tank.reloadingTimes.at(0) > before + kFreshReload) times.push_back(world.now());
      before = tank.reloadingTimes.at(0);
    }
    return times;
  }

  // Declared before the world, so it exists while the world is built and outlives it.
  LogCapture log;
  EnemyWorld world;
};

// --- Legs and pauses ---

TEST_F(EnemyTest, AtTheStartTheEnemyPausesForItsDelayThenDrawsALegFromWhereItStands) {
  world.Make({W::Placed("Enemy", "Enemies/EnemyTank1", {0, 0, 0})});
  enemy().delayMoveDuration = 1;
  world.Step();
  EXPECT_TRUE(enemy().isSleepMove);
  EXPECT_TRUE(enemy().IsScheduled("ChangeDirection"));
  world.StepSeconds(0.9f);
  EXPECT_TRUE(enemy().isSleepMove);
  EXPECT_EQ(enemy().distanceForChangeDirection, 0);
  EXPECT_NEAR(Vector3::Distance(enemyPosition(), {0, 0, 0}), 0, 1e-4f);
  world.StepSeconds(0.2f);
  EXPECT_GT(enemy().moveVec.sqrMagnitude(), 0);
  EXPECT_NEAR(Vector3::Distance(enemy().startPosAfterChangeMove, {0, 0, 0}), 0, 1e-4f);
  EXPECT_GE(enemy().distanceForChangeDirection, 2);
  EXPECT_LE(enemy().distanceForChangeDirection, 3);
}

struct LegCase {
  // Ends up in the test's name, so it must be unique within the suite and hold just letters,
  // digits and underscores, as gtest requires. The other case tables follow the same rule.
  const char* name;
  Vector3 direction;
  float length;
  bool wallAhead;
  float travelledAtLeast;
  float travelledAtMost;
};

// gtest finds this by argument type and shows the case's name in failures instead of raw bytes. It
// has to stay in the struct's namespace.
void PrintTo(const LegCase& c, std::ostream* out) { *out << c.name; }

class EnemyLegTest : public EnemyTest, public ::testing::WithParamInterface<LegCase> {};

// The enemy drives at 3; a leg ends once it is slower than 1.8 or past its length, and it then stands still.
TEST_P(EnemyLegTest, TheLegEndsWhereItShouldAndTheEnemyStandsStill) {
  const LegCase& c = GetParam();
  std::vector<std::string> objects{W::Placed("Enemy", "Enemies/EnemyTank1", {0, 0, 0})};
  // The face towards the enemy is at x = -2.5 + 0.2 = -2.3. The tank's front meets it while its
  // centre is still well short, hence the upper bound of 1.15 in that case.
  if (c.wallAhead) objects.push_back(W::Box("Wall", {-2.5f, 1, 0}, {0.4f, 2, 6}));
  world.Make(objects);
  // Longer than the 3 s watched below, so the pause after the leg cannot run out and start another
  // leg before the checks.
  enemy().delayMoveDuration = 5;
  enemy().moveForce = 3;
  world.Step();
  SendAlong(c.direction, c.length);
  ASSERT_TRUE(world.StepUntil([&] { return enemy().isSleepMove; }, 3));
  float travelled = Vector3::Distance(enemyPosition(), {0, 0, 0});
  EXPECT_GE(travelled, c.travelledAtLeast);
  EXPECT_LE(travelled, c.travelledAtMost);
  EXPECT_TRUE(enemy().IsScheduled("ChangeDirection"));
  world.Step(2);
  // Against the wall the solver may still push it out a little.
  EXPECT_LT(enemy().GetComponent<Rigidbody>()->velocity().magnitude(), 0.3f);
}

// The short direction drives at 0.5 × 3 = 1.5, below the limit of 1.8, so its leg ends almost
// where it began despite a length of 10. Open ground allows 0.1 past the length of 2, a thirtieth
// of a second at speed 3.
INSTANTIATE_TEST_SUITE_P(
    Legs, EnemyLegTest,
    ::testing::Values(LegCase{"PastItsLengthOnOpenGround", {1, 0, 0}, 2, false, 2, 2.1f},
                      LegCase{"ADirectionShorterThanTheShareEndsAtOnce", {0.5f, 0, 0}, 10, false, 0, 0.1f},
                      LegCase{"AgainstAWall", {-1, 0, 0}, 10, true, 0.4f, 1.15f}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(EnemyTest, AnEnemyThatCannotMoveNeverPausesYetAimsAndFires) {
  world.Make({W::Placed("Enemy", "Enemies/EnemyTank1", {0, 0, 0}), W::Placed("HeroTank", "Tanks/Hero", {0, 0, 10})});
  enemy().moveForce = 0;
  enemy().needStartReloading = false;
  world.hero().NoTakingDamage();
  world.Step();
  std::vector<float> shots = ShotTimes(enemy(), 2);
  EXPECT_FALSE(enemy().isSleepMove);
  EXPECT_FALSE(enemy().IsScheduled("ChangeDirection"));
  EXPECT_NEAR(Vector3::Distance(enemyPosition(), {0, 0, 0}), 0, 1e-4f);
  EXPECT_FALSE(shots.empty());
}

TEST_F(EnemyTest, TheSimpleEnemyTurnsIntoItsNextLegAtOnceWithoutAPause) {
  world.Make({W::Placed("Enemy", "Enemies/EnemyTank", {0, 0, 0})});
  EnemyTank& simple = world.Get<EnemyTank>("Enemy");
  world.Step();
  EXPECT_FALSE(simple.isSleepMove);
  EXPECT_GT(simple.moveVec.sqrMagnitude(), 0);
  EXPECT_FALSE(simple.IsScheduled("ChangeDirection"));
}

// --- Line of sight ---

struct SightCase {
  const char* name;
  std::vector<std::string> cover;
  float aimDistance;
  bool sees;
};

void PrintTo(const SightCase& c, std::ostream* out) { *out << c.name; }

class EnemySightTest : public EnemyTest, public ::testing::WithParamInterface<SightCase> {};

// The probes are 2 apart across the view 10 away; at 8 along, the first ray passes 0.8 to one side
// and the second 0.8 to the other, where the blocks stand.
const std::string kFirst = W::Box("First", {-0.8f, 1, 8}, {0.6f, 2, 0.2f});
// Blocks are 0.6 wide, so at z = 8 the first covers x from -1.1 to -0.5 and this one from 0.5 to
// 1.1; either cuts one ray and leaves the other free.
const std::string kSecond = W::Box("Second", {0.8f, 1, 8}, {0.6f, 2, 0.2f});

TEST_P(EnemySightTest, TheFirstThingTheFirstRayMeetsDecides) {
  const SightCase& c = GetParam();
  std::vector<std::string> objects{W::Placed("Enemy", "Enemies/EnemyTank1", {0, 0, 0}),
                                   W::Placed("HeroTank", "Tanks/Hero", {0, 0, 10})};
  objects.insert(objects.end(), c.cover.begin(), c.cover.end());
  world.Make(objects);
  enemy().aimDistance = c.aimDistance;
  world.Step();
  // Moved after the step and right before the query, so the rays meet this spread. The probes are
  // about 10.05 away on the ground, inside a reach of 20 and outside one of 8.
  SpreadProbes(2);
  EXPECT_EQ(enemy().IsAccessShoot(), c.sees);
}

// A free view of the second probe alone is not enough, while covering it alone changes nothing.
// The boxes on the Enemy and IgnoreRaycast layers keep the tag Wall that Box writes, so it is the
// layer that lets the ray through.
INSTANTIATE_TEST_SUITE_P(
    Rays, EnemySightTest,
    ::testing::Values(SightCase{"ClearView", {}, 20, true},
                      SightCase{"AWallBeforeTheFirstProbeHidesEvenWithTheSecondInView", {kFirst}, 20, false},
                      SightCase{"AWallBeforeTheSecondProbeOnly", {kSecond}, 20, true},
                      SightCase{"BothCovered", {kFirst, kSecond}, 20, false},
                      SightCase{"OtherEnemiesDoNotBlock", {W::Box("Other", {-0.8f, 1, 8}, {0.6f, 2, 0.2f}, "Enemy")}, 20, true},
                      SightCase{"TriggersDoNotBlock", {W::Box("Trigger", {-0.8f, 1, 8}, {0.6f, 2, 0.2f}, "IgnoreRaycast")}, 20, true},
                      SightCase{"BeyondTheRays", {}, 8, false}),
    [](const auto& c) { return std::string(c.param.name); });

struct ReachCase {
  const char* name;
  const char* kind;
  float distance;
  bool wallBetween;
  bool sees;
};

void PrintTo(const ReachCase& c, std::ostream* out) { *out << c.name; }

class EnemyReachTest : public EnemyTest, public ::testing::WithParamInterface<ReachCase> {};

// Every enemy but the simple one reaches `aimDistance` (20 here); the mortar needs no ray at all.
TEST_P(EnemyReachTest, WhoMayFireAtWhatDistance) {
  const ReachCase& c = GetParam();
  std::vector<std::string> objects{W::Placed("Enemy", std::string("Enemies/") + c.kind, {0, 0, 0}),
                                   W::Placed("HeroTank", "Tanks/Hero", {0, 0, c.distance})};
  if (c.wallBetween) objects.push_back(W::Box("Wall", {0, 1, c.distance / 2}, {6, 2, 0.4f}));
  world.Make(objects);
  world.Step();
  bool sees = false;
  // The simple tank is asked through its own type and given no aim distance; its case at 60 lies
  // three times beyond the 20 set for the others.
  if (std::string(c.kind) == "EnemyTank") {
    sees = world.Get<EnemyTank>("Enemy").IsAccessShoot();
  } else {
    enemy().aimDistance = 20;
    sees = enemy().IsAccessShoot();
  }
  EXPECT_EQ(sees, c.sees);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EnemyReachTest,
    ::testing::Values(ReachCase{"PlainWithinReach", "EnemyTank1", 15, false, true},
                      ReachCase{"PlainBeyondReach", "EnemyTank1", 25, false, false},
                      ReachCase{"PlainBehindAWall", "EnemyTank1", 15, true, false},
                      ReachCase{"MortarBehindAWall", "EnemyTank2", 15, true, true},
                      ReachCase{"MortarBeyondReach", "EnemyTank2", 25, false, false},
                      ReachCase{"SimpleSeesFar", "EnemyTank", 60, false, true},
                      ReachCase{"SimpleBehindAWall", "EnemyTank", 15, true, false}),
    [](const auto& c) { return std::string(c.param.name); });

// The target is looked up at the start and not again: the message count stays at 1 and targetHero
// stays empty although a tank named HeroTank appears 8 units ahead.
TEST_F(EnemyTest, WithoutAPlayersTankAtTheStartTheEnemyWandersButNeverAimsOrFiresEvenAtOneMadeLater) {
  world.Make({W::Placed("Enemy", "Enemies/EnemyTank1", {0, 0, 0})});
  world.Step();
  EXPECT_EQ(log.Count("No Hero"), 1u);
  // Read straight into the running world, since Make would add a second camera and floor.
  world.battle.Read(std::string("[") + W::Placed("HeroTank", "Tanks/Hero", {0, 0, 8}) + "]");
  float angle = enemy().angleTower;
  world.StepSeconds(3);
  EXPECT_FALSE(enemy().targetHero);
  EXPECT_EQ(enemy().angleTower, angle);
  EXPECT_TRUE(world.All<Bullet>().empty());
  EXPECT_EQ(log.Count("No Hero"), 1u);
  EXPECT_GT(Vector3::Distance(enemyPosition(), {0, 0, 0}), 0.5f);
}

// With a reload of 0.7 the slot is free again at 1.2 s, but the try at 1.0 s found it charging and
// still restarted the half-second wait.
TEST_F(EnemyTest, ATryWithoutAFreeSlotFiresNothingButRestartsTheWait) {
  world.Make({W::Placed("Enemy", "Enemies/EnemyTank1", {0, 0, 0}), W::Placed("HeroTank", "Tanks/Hero", {0, 0, 10})});
  BaseEnemyTank& e = enemy();
  e.moveForce = 0;
  // With this off the slots start free, so the first shot waits for the shoot delay and not for a
  // reload.
  e.needStartReloading = false;
  e.countBulletsIndependent = 1;
  e.reloadDuration = 0.7f;
  e.shootDelay = 0.5f;
  world.hero().NoTakingDamage();
  world.Step();
  // Tries fall at 0.5, 1.0 and 1.5 s. The first fires and holds the single slot until 1.2, the
  // second finds it charging, the third fires. If the failed try did not restart the wait, the
  // second shot would come at about 1.2. The window of 1.9 s closes before the next try at 2.0.
  float start = world.now();
  std::vector<float> shots = ShotTimes(e, 1.9f);
  ASSERT_EQ(shots.size(), 2u) << ::testing::PrintToString(shots) << " from " << start;
  EXPECT_NEAR(shots[0] - start, 0.5f, 2 * HeadlessWorld::kFrame);
  EXPECT_NEAR(shots[1] - start, 1.5f, 3 * HeadlessWorld::kFrame);
}

TEST_F(EnemyTest, ThePlayersTankGoneTheEnemyStopsAimingAndFiringButWandersOn) {
  world.Make({W::Placed("Enemy", "Enemies/EnemyTank1", {0, 0, 0}), W::Placed("HeroTank", "Tanks/Hero", {0, 0, 10})});
  enemy().delayMoveDuration = 0.2f;
  world.Step();
  world.battle.world->Destroy(world.hero().object());
  // Angle and position are read after a step without the target, so the last aim at the living
  // tank does not count as movement.
  world.Step();
  float angle = enemy().angleTower;
  Vector3 before = enemyPosition();
  std::vector<float> shots = ShotTimes(enemy(), 3);
  EXPECT_TRUE(shots.empty());
  EXPECT_EQ(enemy().angleTower, angle);
  EXPECT_GT(Vector3::Distance(enemyPosition(), before), 0.5f);
}

// --- The mortar, the fan, the turret, the boss and the drone ---

TEST_F(EnemyTest, TheMortarLobsItsShellOverAWallOntoThePlayersTank) {
  world.Make({W::Placed("Enemy", "Enemies/EnemyTank2", {0, 0, 0}), W::Placed("HeroTank", "Tanks/Hero", {0, 0, 10}),
              W::Box("Wall", {0, 1, 5}, {8, 2, 0.4f})});
  enemy().moveForce = 0;
  enemy().needStartReloading = false;
  world.hero().countHealth = 10;
  ASSERT_TRUE(world.StepUntil([&] { return !world.All<BulletCurve>().empty(); }, 1));
  // Good for the layer check alone: the shell may be gone once the second wait steps the world on,
  // so the reference must not be used after that.
  BulletCurve& shell = *world.All<BulletCurve>().front();
  EXPECT_EQ(shell.object().layer(), world.battle.world->project().LayerIndex("BulletEnemyCurve"));
  EXPECT_TRUE(world.StepUntil([&] { return world.hero().countHealth < 10; }, 5));
}

// The homing tank's shot is the enemy side's: it follows the player's tank when it drives aside.
TEST_F(EnemyTest, TheHomingTanksShotFollowsThePlayersTankOutOfItsLine) {
  world.Make({W::Placed("Enemy", "Enemies/EnemyHoming", {0, 0, 0}), W::Placed("HeroTank", "Tanks/Hero", {0, 0, 10})});
  enemy().moveForce = 0;
  enemy().needStartReloading = false;
  world.hero().countHealth = 10;
  ASSERT_TRUE(world.StepUntil([&] { return !world.All<BulletTarget>().empty(); }, 2));
  EXPECT_EQ(world.All<BulletTarget>().front()->object().layer(), world.battle.world->project().LayerIndex("BulletEnemy"));
  enemy().reloadDuration = 100;
  // The move is 6 units sideways at the same z. A shot flying straight on from the origin would
  // stay near x = 0 and pass the tank by, so lost health means the shot turned.
  world.hero().transform().SetPosition({6, 0, 10});
  EXPECT_TRUE(world.StepUntil([&] { return world.hero().countHealth < 10; }, 5)) << "a straight shot would miss";
}

TEST_F(EnemyTest, TheFanIsThreeShotsAtTheMuzzlesHeadingPlusAtAndMinusTheVariance) {
  world.Make({W::Placed("Enemy", "Enemies/EnemyTank3", {0, 0, 0}, 30)});
  EnemyTank3& fan = world.Get<EnemyTank3>("Enemy");
  fan.angleVariance = 7;
  world.Step();
  fan.AddBullet({0, 0, 0});
  std::vector<Bullet*> shots = world.All<Bullet>();
  ASSERT_EQ(shots.size(), 3u);
  // Headings on the ground, measured as yaws are.
  auto heading = [](const Transform& t) { return std::atan2(t.right().x, t.right().z) * kRadToDeg; };
  // Muzzle and shots are measured by the same right axis, so a fixed turn between that axis and
  // the line of flight cancels out in the difference.
  float yaw = heading(fan.spawnerBulletTransform->transform());
  std::vector<float> offsets;
  // Wrapping matters near ±180: headings of -176 and 177 differ by -353, which has to read as 7.
  for (Bullet* shot : shots) offsets.push_back(BaseTank::normalizeAngle(heading(shot->transform()) - yaw));
  std::sort(offsets.begin(), offsets.end());
  EXPECT_NEAR(offsets[0], -7, 1e-3f);
  EXPECT_NEAR(offsets[1], 0, 1e-3f);
  EXPECT_NEAR(offsets[2], 7, 1e-3f);
}

TEST_F(EnemyTest, TheTurretFiresOneShotAtATimeFromItsFirstMuzzleThenItsSecondInTurn) {
  world.Make({W::Placed("Enemy", "Enemies/Turel", {0, 0, 0})});
  Turel& turret = world.Get<Turel>("Enemy");
  world.Step();
  std::vector<Object*> muzzles{turret.spawnerBulletTransform.get(), turret.spawnerBulletTransform2.get()};
  std::vector<Bullet*> seen;
  for (int shot = 0; shot < 4; ++shot) {
    turret.AddBullet({0, 0, 0});
    std::vector<Bullet*> now = world.All<Bullet>();
    // No step runs between shots, so earlier bullets stay in the world and one more shot means a
    // count exactly one higher.
    ASSERT_EQ(now.size(), seen.size() + 1) << "shot " << shot;
    Bullet* fresh = nullptr;
    for (Bullet* b : now) {
      if (std::find(seen.begin(), seen.end(), b) == seen.end()) fresh = b;
    }
    Vector3 muzzle = muzzles[static_cast<std::size_t>(shot % 2)]->transform().position();
    EXPECT_NEAR(Vector3::Distance(fresh->transform().position(), muzzle), 0, 1e-4f) << "shot " << shot;
    seen = now;
  }
}

struct SlideCase {
  const char* name;
  const char* kind;
  bool turns;
};

void PrintTo(const SlideCase& c, std::ostream* out) { *out << c.name; }

class EnemySlideTest : public EnemyTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(EnemySlideTest, OnADiagonalOnlyTheBossKeepsItsHeading) {
  world.Make({W::Placed("Enemy", std::string("Enemies/") + GetParam().kind, {0, 0, 0})});
  world.Step();
  // A length of 100 keeps the leg from ending within the 20 steps. The direction is 1.414 long,
  // yet the total speed expected is moveForce, which is 0.7071 of it along each axis.
  SendAlong({1, 0, 1}, 100);
  world.Step(20);
  float speed = enemy().moveForce;
  Vector3 v = enemy().GetComponent<Rigidbody>()->velocity();
  EXPECT_NEAR(v.x, speed * 0.7071f, 0.05f);
  EXPECT_NEAR(v.z, speed * 0.7071f, 0.05f);
  float turned = std::fabs(BaseTank::normalizeAngle(enemy().transform().yaw()));
  if (GetParam().turns) {
    EXPECT_GT(turned, 20);
  } else {
    EXPECT_NEAR(turned, 0, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemySlideTest,
                         ::testing::Values(SlideCase{"Boss", "Boss", false}, SlideCase{"PlainTank", "EnemyTank1", true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(EnemyTest, TheDroneFiresABeamAtThePlayersTankWheneverASlotIsFreeWithoutWaiting) {
  world.Make({W::Placed("Enemy", "Enemies/Dron", {0, 0, 0}), W::Placed("HeroTank", "Tanks/Hero", {0, 0, 10})});
  BaseEnemyTank& drone = enemy();
  drone.moveForce = 0;
  drone.needStartReloading = false;
  drone.countBulletsIndependent = 3;
  // Far longer than the five steps below, so no slot comes free twice: three beams mean three
  // slots, spent once each with no shoot delay in between.
  drone.reloadDuration = 5;
  world.hero().NoTakingDamage();
  world.Step(5);
  std::vector<BulletLaser*> beams = world.All<BulletLaser>();
  ASSERT_EQ(beams.size(), 3u);
  for (BulletLaser* beam : beams) {
    Vector3 along = beam->transform().TransformDirection({0, 0, 1});
    // A cosine of at least 0.98 lets the beam be about 11 degrees off the line to the tank.
    EXPECT_NEAR(along.z, 1, 0.02f);
    EXPECT_EQ(beam->object().layer(), world.battle.world->project().LayerIndex("BulletEnemy"));
  }
}

}  // namespace
}  // namespace grombolt

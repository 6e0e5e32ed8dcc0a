/*
 * Checks an enemy that sinks into the floor when it cannot see the player and rises again when it
 * can. Each test places the player's tank in view or behind a wall, steps the world for a set
 * time, then reads the animator's state, the Hided flag, the turret angle or the body's height.
 * The times are chosen around a wait of 1.5 seconds before hiding, so changing that wait moves
 * most of the numbers here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EnemyWorld.h"
#include "game/enemies/EnemyHiding.h"
#include "media/animation/Animator.h"

namespace grombolt {
namespace {

using W = EnemyWorld;

// The hiding enemy stands at the origin; the player's tank is in its view at +Z, or out of it
// behind a wall at -Z.
class HidingEnemyTest : public ::testing::Test {
 public:
  // The cover box spans z from -5.2 to -4.8 and x from -4 to 4, so it cuts the straight line from
  // the enemy to (0, 0, -10) and leaves the +Z side open.
  static constexpr Vector3 kInView{0, 0, 10};
  static constexpr Vector3 kOutOfView{0, 0, -10};

  // Public because the free functions that drive the enemy into a state call it from outside the
  // class. With the default force of 0 the enemy stays in place, and the player's tank is made
  // invulnerable so that it outlasts the enemy's fire.
  void Make(Vector3 heroAt, float moveForce = 0) {
    world.Make({W::Placed("Enemy", "Enemies/EnemyHiding", {0, 0, 0}), W::Placed("HeroTank", "Tanks/Hero", heroAt),
                W::Box("Cover", {0, 1, -5}, {8, 2, 0.4f})});
    enemy().moveForce = moveForce;
    enemy().delayMoveDuration = 0;
    enemy().needStartReloading = false;
    world.hero().NoTakingDamage();
    world.Step();
  }
  EnemyHiding& enemy() const { return world.Get<EnemyHiding>("Enemy"); }
  Animator& animator() const { return *enemy().animator; }
  bool hided() const { return animator().GetBool("Hided"); }
  const std::string& state() const { return animator().currentStateName(); }
  // How far the body stands above its place, in the model's own space where +Z is down.
  float bodyHeight() const { return -enemy().transform().Find("Model/Body")->localPosition().z; }
  void MoveHero(Vector3 to) { world.hero().transform().SetPosition(to); }

  EnemyWorld world;
};

TEST_F(HidingEnemyTest, NeverSeeingThePlayerItHidesOneAndAHalfSecondsAfterTheStartAndSinksIntoTheFloor) {
  Make(kOutOfView);
  // hideComplete is already true here although Hided is still false, so the two must not be taken
  // for the same thing.
  EXPECT_TRUE(enemy().hideComplete);
  world.StepSeconds(1.4f);
  EXPECT_FALSE(hided());
  EXPECT_EQ(state(), "Idle");
  world.StepSeconds(0.14f);
  EXPECT_TRUE(hided());
  EXPECT_TRUE(enemy().hideComplete);
  world.StepSeconds(1);
  EXPECT_EQ(state(), "Hide");
  EXPECT_LT(bodyHeight(), -1.5f);
}

// Over the last second of the wait the turret swings from the player's tank back along the hull.
TEST_F(HidingEnemyTest, BeforeHidingTheTurretWatchesWhereThePlayerWasThenTurnsBackAlongTheHull) {
  Make(kInView);
  MoveHero(kOutOfView);
  // The turn back begins 0.5 seconds into the 1.5 second wait, so at 0.4 the turret still points
  // at the player.
  world.StepSeconds(0.4f);
  // The tank behind the cover is straight left on screen.
  EXPECT_NEAR(enemy().angleTower, 90, 1);
  world.StepSeconds(1.16f);
  EXPECT_TRUE(hided());
  // The turret angle and the hull's yaw count in opposite directions, so they line up when their
  // sum is zero.
  EXPECT_NEAR(BaseTank::normalizeAngle(enemy().angleTower + enemy().transform().yaw()), 0, 1);
}

TEST_F(HidingEnemyTest, SeenAgainBeforeItHidItStaysOutAndNeverHides) {
  Make(kInView);
  EXPECT_FALSE(enemy().hideComplete);
  MoveHero(kOutOfView);
  world.StepSeconds(1.2f);
  MoveHero(kInView);
  // StepUntil must run its full second without a match. That reaches 2.2 seconds after sight was
  // lost, so a wait that had not been called off at 1.2 would show up.
  EXPECT_FALSE(world.StepUntil([&] { return hided() || enemy().hideComplete || state() != "Idle"; }, 1));
}

TEST_F(HidingEnemyTest, HiddenAndSeeingThePlayerAgainItComesOutAndRises) {
  Make(kOutOfView);
  // Covers the 1.5 second wait plus a second for the body to sink.
  world.StepSeconds(2.5f);
  ASSERT_EQ(state(), "Hide");
  MoveHero(kInView);
  world.Step(2);
  EXPECT_FALSE(hided());
  EXPECT_FALSE(enemy().hideComplete);
  EXPECT_EQ(state(), "Unhide");
  world.StepSeconds(1);
  EXPECT_EQ(state(), "Idle");
  EXPECT_NEAR(bodyHeight(), 0, 1e-3f);
}

TEST_F(HidingEnemyTest, ItFiresOnlyOnceOutOfCoverAgain) {
  Make(kOutOfView);
  world.StepSeconds(2.5f);
  MoveHero(kInView);
  float back = world.now();
  float firstShot = -1;
  world.StepUntil(
      [&] {
        // A reload time above zero is taken as the sign of a shot; Make turns needStartReloading
        // off beforehand. If none comes within 3 seconds, firstShot stays at -1 and the assertion
        // below stops the test.
        if (enemy().reloadingTimes.at(0) > 0) firstShot = world.now();
        return firstShot >= 0;
      },
      3);
  ASSERT_GE(firstShot, 0);
  EXPECT_GE(firstShot - back, 0.6f) << "not while it rises";
}

// The function brings a fresh enemy into the named state, and the test asserts that state before
// doing damage, so a mistimed approach fails instead of testing the wrong state.
struct ImmunityCase {
  const char* name;
  void (*reach)(HidingEnemyTest&);
  const char* state;
  bool hurt;
};

void PrintTo(const ImmunityCase& c, std::ostream* out) { *out << c.name; }

class HidingImmunityTest : public HidingEnemyTest, public ::testing::WithParamInterface<ImmunityCase> {};

// A shot and a blast, each of 1.
TEST_P(HidingImmunityTest, OnlyOutOfCoverDoShotsAndBlastsHurtIt) {
  const ImmunityCase& c = GetParam();
  c.reach(*this);
  ASSERT_EQ(state(), c.state);
  // A fixed start makes the result independent of the template: 5 - 1 - 1 = 3 when both hits
  // count. No step runs between them, so both meet the same state.
  enemy().countHealth = 5;
  enemy().TakeDamage(1, nullptr);
  enemy().ExplosionDamage(1);
  EXPECT_EQ(enemy().countHealth, c.hurt ? 3 : 5);
}

void StayOut(HidingEnemyTest& f) { f.Make(HidingEnemyTest::kInView); }
void Walk(HidingEnemyTest& f) {
  f.Make(HidingEnemyTest::kInView, 3);
  f.world.StepUntil([&] { return f.state() == "Walk"; }, 3);
}
void Hide(HidingEnemyTest& f) {
  f.Make(HidingEnemyTest::kOutOfView);
  // About 0.2 seconds after hiding begins, so the enemy is tested while still sinking.
  f.world.StepSeconds(1.7f);
}
void Rise(HidingEnemyTest& f) {
  f.Make(HidingEnemyTest::kOutOfView);
  f.world.StepSeconds(2.5f);
  f.MoveHero(HidingEnemyTest::kInView);
  // Five steps are enough to enter Unhide and too few to finish it.
  f.world.Step(5);
}

INSTANTIATE_TEST_SUITE_P(States, HidingImmunityTest,
                         ::testing::Values(ImmunityCase{"Idle", StayOut, "Idle", true}, ImmunityCase{"Walk", Walk, "Walk", true},
                                           ImmunityCase{"Hide", Hide, "Hide", false},
                                           ImmunityCase{"Unhide", Rise, "Unhide", false}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace grombolt

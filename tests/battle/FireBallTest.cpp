/*
 * Checks three projectiles: a fire ball thrown by a physics force, a beam stretched from muzzle to
 * target, and a shot that homes on the player's tank. A fixture reads a JSON scene, then the test
 * usually calls SetLayer to choose the side and Shoot to launch. Results are read from what the
 * world holds afterwards: the tank's health, whether the projectile can still be found by name,
 * and which explosions or effects have appeared.
 */
#include <gtest/gtest.h>

#include <string>

#include "BattleWorld.h"
#include "game/battle/BaseTank.h"
#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "game/projectiles/BulletFireBall.h"
#include "game/projectiles/BulletLaser.h"
#include "game/projectiles/BulletTarget.h"
#include "game/projectiles/Explosion.h"
#include "media/render/Camera.h"
#include "physics/BoxCollider.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"

namespace grombolt {
namespace {

std::string Placed(const std::string& name, const std::string& templ, Vector3 p) {
  return R"({"name": ")" + name + R"(", "template": ")" + templ + R"(", "position": [)" + std::to_string(p.x) + ", " +
         std::to_string(p.y) + ", " + std::to_string(p.z) + "]}";
}

// A thin wall across the X axis at `x`.
std::string Wall(const std::string& name, float x) {
  return R"({"name": ")" + name + R"(", "tag": "Wall", "layer": "Wall", "position": [)" + std::to_string(x) +
         R"(, 1, 0], "components": [{"kind": "BoxCollider", "size": [0.5, 2, 6]}]})";
}
constexpr const char* kFloor = R"({"name": "Floor", "tag": "Wall", "layer": "Ground", "position": [0, -0.5, 0],
    "components": [{"kind": "BoxCollider", "size": [60, 1, 60]}]})";

// Supplies the effects that projectiles spawn on a hit. CountNamed looks for them by the last part
// of these paths.
constexpr const char* kManager = R"({"name": "GameManager", "components": [{"kind": "GameManager",
    "prefabEffectNormalDamage": {"resource": "Prefabs/Explosions/PopadanieObichnoe"},
    "prefabEffectExplosionDamage": {"resource": "Prefabs/Explosions/PopadanieVzrivchastoe"}}]})";

class ProjectileTest : public ::testing::Test {
 protected:
  void Make(const std::string& objects) { battle.Read(std::string("[") + kManager + "," + objects + "]"); }
  float now() const { return battle.world->time().time(); }
  int CountNamed(const std::string& name) const {
    int count = 0;
    // Goes through components, not objects: an object with two of them adds 2, and one with none
    // adds nothing.
    for (Component* c : battle.world->FindAll<Component>()) count += c->object().name() == name ? 1 : 0;
    return count;
  }
  template <class F>
  bool StepUntil(F done, float seconds) {
    float end = now() + seconds;
    while (!done() && now() < end) battle.Step();
    return done();
  }
  BaseTank* tank(const std::string& name) const {
    Object* found = battle.world->Find(name);
    return found ? found->GetComponent<BaseTank>() : nullptr;
  }
  int LayerOf(const char* name) const { return battle.world->project().LayerIndex(name); }

  BattleWorld battle;
};

// --- Fire ball ---

struct ThrowCase {
  const char* name;
  Vector3 target;  // relative to the ball
  // For the target {10, 0, 5} the distance is 11.180, so k = 134.164. X is the larger component
  // and takes k, Z takes half of it, 67.082, and the height takes 2k = 268.328.
  Vector3 force;
};

void PrintTo(const ThrowCase& c, std::ostream* out) { *out << c.name; }

class FireBallThrowTest : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(FireBallThrowTest, TheThrowGrowsWithTheDistanceAndKeepsItsLargerHorizontalComponentAtOne) {
  // A start away from the origin shows that the difference between the points decides. Two of the
  // cases have no horizontal part, where dividing by the larger component would be dividing by
  // zero.
  Vector3 from{3, 0.5f, -2};
  Vector3 force = BulletFireBall::ThrowForce(from, from + GetParam().target, 6, 2);
  EXPECT_NEAR(force.x, GetParam().force.x, 0.01f);
  EXPECT_NEAR(force.y, GetParam().force.y, 0.01f);
  EXPECT_NEAR(force.z, GetParam().force.z, 0.01f);
}

// k = distance × 6 × 2; the larger horizontal component is ±k, the height 2k.
INSTANTIATE_TEST_SUITE_P(Targets, FireBallThrowTest,
                         ::testing::Values(ThrowCase{"AlongX", {10, 0, 0}, {120, 240, 0}},
                                           ThrowCase{"MostlyX", {10, 0, 5}, {134.164f, 268.328f, 67.082f}},
                                           ThrowCase{"MostlyMinusZ", {-3, 0, -6}, {-40.249f, 160.997f, -80.498f}},
                                           ThrowCase{"StraightBelowGoesStraightUp", {0, -1, 0}, {0, 24, 0}},
                                           ThrowCase{"OwnPointIsNoThrow", {0, 0, 0}, {0, 0, 0}}),
                         [](const auto& c) { return std::string(c.param.name); });

class FireBallTest : public ProjectileTest {
 protected:
  BulletFireBall& ball() const { return battle.Get<BulletFireBall>("Ball"); }
  Vector3 velocity() const { return ball().GetComponent<Rigidbody>()->velocity(); }
  std::vector<Explosion*> explosions() const { return battle.world->FindAll<Explosion>(); }
};

// The throw acts during one physics step only; afterwards only gravity and the extra pull act.
TEST_F(FireBallTest, TheThrowIsOneStepOfForceAndThePullAddsToGravity) {
  Make(Placed("Ball", "Shots/BulletFireBall", {0, 5, 0}));
  ball().SetLayer(true);
  // The target is 10 away at the same height, so k = 10 × 12 = 120: a force of 120 sideways and
  // 240 up.
  ball().Shoot({10, 5, 0});
  const float mass = ball().GetComponent<Rigidbody>()->mass;
  const float step = battle.world->time().fixedDeltaTime();
  // Gravity is an acceleration, while the extra pull of 12 is a force and so is divided by the
  // mass.
  const float fall = (PhysicsWorld::Of(*battle.world).gravity().y - 6 * 2 / mass) * step;
  // Advances by exactly one fixed step, so that the throw's single physics step can be told apart
  // from the next one.
  battle.world->Step(step);
  EXPECT_NEAR(velocity().x, 120 * step / mass, 1e-3f);
  EXPECT_NEAR(velocity().y, 240 * step / mass + fall, 1e-3f);
  float vx = velocity().x;
  float vy = velocity().y;
  battle.world->Step(step);
  EXPECT_NEAR(velocity().x, vx, 1e-3f);
  EXPECT_NEAR(velocity().y, vy + fall, 1e-3f);
  EXPECT_EQ(ball().object().layer(), LayerOf("BulletHero"));
}

TEST_F(FireBallTest, AfterAWallTheBallBlowsUpFiveSecondsLaterWhereItRolledToOnTheExplosionsOwnHeight) {
  Make(std::string(kFloor) + "," + Wall("Wall", 3) + "," + Placed("Ball", "Shots/BulletFireBall", {0, 1, 0}));
  ball().SetLayer(false);
  ball().Shoot({6, 0, 0});
  ASSERT_TRUE(StepUntil([&] { return CountNamed("PopadanieObichnoe") > 0; }, 2));
  // The five seconds count from this first contact. Later touches while the ball rolls must
  // neither restart the countdown nor add an explosion, which the extra second at the end checks.
  float firstContact = now();
  ASSERT_TRUE(StepUntil([&] { return !explosions().empty(); }, 6));
  EXPECT_NEAR(now() - firstContact, 5, HeadlessWorld::kFrame + 1e-3f);
  EXPECT_EQ(battle.world->Find("Ball"), nullptr);
  ASSERT_EQ(explosions().size(), 1u);
  EXPECT_NEAR(explosions()[0]->transform().position().y, 0, 1e-4f);
  EXPECT_EQ(explosions()[0]->object().layer(), LayerOf("BulletEnemy"));
  battle.StepSeconds(1);
  EXPECT_EQ(explosions().size(), 1u);
}

TEST_F(FireBallTest, ATankHitHurtsItAndBlowsUpAtOnce) {
  Make(std::string(kFloor) + "," + Placed("Target", "Tanks/Target", {0, 0, 0}) + "," +
       Placed("Ball", "Shots/BulletFireBall", {0, 3, 0}));
  tank("Target")->countHealth = 100;
  ball().SetLayer(true);
  // The ball was dropped from above without Shoot. A tank hit skips both the five-second wait and
  // the plain hit effect.
  ASSERT_TRUE(StepUntil([&] { return !explosions().empty(); }, 2));
  EXPECT_EQ(tank("Target")->countHealth, 99);
  EXPECT_EQ(battle.world->Find("Ball"), nullptr);
  EXPECT_EQ(CountNamed("PopadanieObichnoe"), 0);
}

TEST_F(FireBallTest, ThePlayersFireBallTankLobsABallTowardTheAimedGroundPoint) {
  battle.Read(std::string("[") + kBattleCamera + "," + Placed("HeroTank", "Tanks/HeroFireBall", {0, 0, 0}) + "]");
  battle.Step();
  HeroTank& hero = battle.Get<HeroTank>("HeroTank");
  // AddBullet takes a screen point, so the ground point goes through the camera here and the tank
  // has to find it again from there.
  hero.AddBullet(Camera::main(*battle.world)->WorldToScreenPoint({-8, 0, 0}));
  auto balls = battle.world->FindAll<BulletFireBall>();
  ASSERT_EQ(balls.size(), 1u);
  EXPECT_EQ(balls[0]->object().layer(), LayerOf("BulletHero"));
  battle.Step();
  Vector3 v = balls[0]->GetComponent<Rigidbody>()->velocity();
  EXPECT_LT(v.x, 0);
  EXPECT_GT(v.y, 0);
  EXPECT_NEAR(-v.x / v.y, 0.5f, 0.1f);  // half as far sideways as up, as the throw's force is
}

// --- Laser ---

class LaserTest : public ProjectileTest {
 protected:
  BulletLaser& beam() const { return battle.Get<BulletLaser>("Beam"); }
  HeroTank& hero() const { return battle.Get<HeroTank>("HeroTank"); }
  void ShootAtHero(const std::string& scenery = "") {
    Make(Placed("HeroTank", "Tanks/Hero", {10, 0, 0}) + "," + Placed("Beam", "Shots/BulletLaser", {0, 0.6f, 0}) + scenery);
    hero().countHealth = 5;
    beam().SetLayer(false);
    beam().Shoot(hero());
  }
};

TEST_F(LaserTest, TheBeamSpansFromOneUnitAfterTheMuzzleToOneUnitBeforeTheTank) {
  // The tank is 10 away, so the beam runs from x = 1 to x = 9: length 8, centre 5. It stays level
  // at 0.6 although the tank stands at 0.
  ShootAtHero();
  Transform& t = beam().transform();
  EXPECT_NEAR(Vector3::Distance(t.localScale(), {1.5f, 1, 8}), 0, 1e-4f);
  EXPECT_NEAR(Vector3::Distance(t.position(), {5, 0.6f, 0}), 0, 1e-4f);
  EXPECT_NEAR(Vector3::Distance(t.TransformDirection({0, 0, 1}), {1, 0, 0}), 0, 1e-4f);
}

TEST_F(LaserTest, TheBeamHurtsThePlayerOnceThenThinsOutAndIsGoneAfterOneAndAHalfSeconds) {
  ShootAtHero();
  // By now the hit has landed, the collider is off so the beam cannot hurt again, and the width
  // has shrunk from 1.5 to almost nothing. The object itself lasts longer: 0.5 + 1.02 = 1.52 s is
  // just past its end.
  battle.StepSeconds(0.5f);
  EXPECT_EQ(hero().countHealth, 4);
  EXPECT_FALSE(beam().GetComponent<BoxCollider>()->isEnabled());
  EXPECT_LT(beam().transform().localScale().x, 0.01f);
  EXPECT_EQ(CountNamed("PopadanieObichnoe"), 1);
  battle.StepSeconds(1.02f);
  EXPECT_EQ(battle.world->Find("Beam"), nullptr);
  EXPECT_EQ(hero().countHealth, 4);
}

// The tank steps out of the beam while it touches the wall and back in afterwards.
TEST_F(LaserTest, ABeamThatTouchedAWallFirstIsUsedUp) {
  // The wall at 5 lies within the beam's span of 1 to 9. The shot comes before the tank is moved,
  // because the beam is laid out to where the tank stands at that moment.
  ShootAtHero("," + Wall("Wall", 5));
  hero().transform().SetPosition({10, 0, 30});
  battle.Step();
  hero().transform().SetPosition({10, 0, 0});
  battle.StepSeconds(1);
  EXPECT_EQ(hero().countHealth, 5);
}

// --- Homing shot ---

class HomingTest : public ProjectileTest {
 protected:
  BulletTarget* shot() const {
    Object* found = battle.world->Find("Shot");
    return found ? found->GetComponent<BulletTarget>() : nullptr;
  }
  void Fire(bool isHero, const std::string& scenery) {
    Make(Placed("Shot", "Shots/BulletTarget", {0, 0.6f, 0}) + scenery);
    shot()->SetLayer(isHero);
    shot()->Shoot({0, 0, 0});
  }
  std::string Hero(Vector3 at) const { return "," + Placed("HeroTank", "Tanks/Hero", at); }
};

TEST_F(HomingTest, TheShotClosesOnThePlayerAtItsSpeedOnTheGroundPlaneAndHurtsIt) {
  // The tank is 10 away, 8 along X and 6 along Z. After 1 s the shot should have gone 4 units, to
  // 4 × 0.8 = 3.2 and 4 × 0.6 = 2.4, give or take one frame of travel.
  Fire(false, Hero({8, 0, 6}));
  battle.Get<HeroTank>("HeroTank").countHealth = 5;
  battle.StepSeconds(1);
  Vector3 p = shot()->transform().position();
  EXPECT_NEAR(Vector3::Distance(p, {3.2f, 0.6f, 2.4f}), 0, 4 * HeadlessWorld::kFrame + 1e-3f);
  EXPECT_NEAR(p.y, 0.6f, 1e-4f);
  EXPECT_NEAR(p.z / p.x, 0.75f, 1e-3f);
  ASSERT_TRUE(StepUntil([&] { return shot() == nullptr; }, 4));
  EXPECT_EQ(battle.Get<HeroTank>("HeroTank").countHealth, 4);
  EXPECT_EQ(CountNamed("PopadanieVzrivchastoe"), 1);
}

TEST_F(HomingTest, AShotThatTouchesNothingGivesUpAfterFiveSeconds) {
  // At speed 4 the shot covers 20 units in five seconds, so it cannot reach a tank 200 away. The
  // checks at 4.9 and 5.02 s lie on either side of the limit.
  Fire(false, Hero({200, 0, 0}));
  battle.StepSeconds(4.9f);
  ASSERT_NE(shot(), nullptr);
  EXPECT_EQ(CountNamed("PopadanieVzrivchastoe"), 0);
  battle.StepSeconds(0.12f);
  EXPECT_EQ(shot(), nullptr);
  EXPECT_EQ(CountNamed("PopadanieVzrivchastoe"), 1);
}

TEST_F(HomingTest, WithThePlayersTankGoneTheShotEndsAtOnce) {
  Fire(false, "");
  // With no target the first step ends the shot, effect included, instead of leaving it to the
  // five-second limit.
  battle.Step();
  EXPECT_EQ(shot(), nullptr);
  EXPECT_EQ(CountNamed("PopadanieVzrivchastoe"), 1);
}

TEST_F(HomingTest, OnThePlayersSideItNeverHomes) {
  Fire(true, Hero({6, 0, 0}));
  // In 2 s a homing shot would cover 8 units and meet the tank 6 away. The wait is also short of
  // the five-second limit, so the shot must still exist.
  battle.StepSeconds(2);
  ASSERT_NE(shot(), nullptr);
  EXPECT_NEAR(Vector3::Distance(shot()->transform().position(), {0, 0.6f, 0}), 0, 1e-4f);
}

}  // namespace
}  // namespace grombolt

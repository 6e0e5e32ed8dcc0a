#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BattleWorld.h"
#include "game/battle/GameManager.h"
#include "game/enemies/TutorialTarget.h"
#include "game/projectiles/BulletFrisbee.h"
#include "game/projectiles/BulletPower.h"
#include "media/render/SpriteRenderer.h"
#include "physics/Rigidbody.h"

namespace grombolt {
namespace {

// A shot at the origin flying toward world -X (its right axis, after a half turn), and whatever
// stands in its way.
std::string ShotJson(const std::string& kind, const std::string& fields) {
  return R"({"name": "Shot", "tag": "Bullet", "rotation": [0, 180, 0], "components": [
      {"kind": "Rigidbody", "mass": 0.05, "useGravity": false, "continuousCollision": true, "freezePositionY": true,
       "freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true},
      {"kind": "SphereCollider", "radius": 0.2},
      {"kind": ")" + kind + R"(")" + fields + R"(}],
     "children": [{"name": "Sprite", "components": [{"kind": "SpriteRenderer", "sprite": "Circle"}]}]})";
}

std::string BlockJson(const std::string& name, const std::string& tag, float x) {
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "layer": "Wall", "position": [)" + std::to_string(x) +
         R"(, 0, 0], "components": [{"kind": "BoxCollider", "size": [0.5, 2, 6]}]})";
}

constexpr const char* kManager = R"({"name": "GameManager", "components": [{"kind": "GameManager",
    "prefabEffectNormalDamage": {"resource": "Prefabs/Explosions/PopadanieObichnoe"},
    "prefabEffectExplosionDamage": {"resource": "Prefabs/Explosions/PopadanieVzrivchastoe"}}]})";

class ShotTest : public ::testing::Test {
 protected:
  void Make(const std::string& kind, const std::string& fields, const std::string& scenery) {
    battle.Read(std::string("[") + kManager + "," + ShotJson(kind, fields) + scenery + "]");
    battle.Get<BaseBullet>("Shot").SetLayer(true);
    battle.Get<BaseBullet>("Shot").Shoot({0, 0, 0});
    battle.Step();
  }
  Object* shot() const { return battle.world->Find("Shot"); }
  Vector3 velocity() const { return shot()->GetComponent<Rigidbody>()->velocity(); }
  int EffectsNamed(const std::string& name) const {
    int count = 0;
    for (Component* c : battle.world->FindAll<Component>()) count += c->object().name() == name ? 1 : 0;
    return count;
  }
  // Steps until the shot is gone or `seconds` have passed; answers the time it lived.
  float StepUntilGone(float seconds) {
    float start = battle.world->time().time();
    while (shot() && battle.world->time().time() - start < seconds) battle.Step();
    return battle.world->time().time() - start;
  }

  BattleWorld battle;
};

TEST_F(ShotTest, AShellFliesAlongItsRightAxisAtItsSpeed) {
  Make("Bullet", "", "");
  EXPECT_NEAR((velocity() - Vector3{-6, 0, 0}).magnitude(), 0, 1e-4f);
}

TEST_F(ShotTest, ASlowedShellPicksUpItsSpeedInItsNewDirection) {
  Make("Bullet", "", "");
  shot()->GetComponent<Rigidbody>()->SetVelocity({0, 0, 3});
  battle.Step();
  EXPECT_NEAR((velocity() - Vector3{0, 0, 6}).magnitude(), 0, 1e-3f);
}

TEST_F(ShotTest, AShellBouncesOffTheFirstWallAndStopsOnTheSecond) {
  Make("Bullet", "", "," + BlockJson("Near", "Wall", -3) + "," + BlockJson("Far", "Wall", 3));
  battle.StepSeconds(0.6f);
  EXPECT_NEAR((velocity() - Vector3{6, 0, 0}).magnitude(), 0, 1e-3f);
  EXPECT_EQ(battle.Get<Bullet>("Shot").countContactWithWalls, 0);
  EXPECT_GE(EffectsNamed("PopadanieObichnoe"), 1);
  battle.StepSeconds(0.8f);
  ASSERT_NE(shot(), nullptr);
  EXPECT_EQ(velocity(), Vector3::zero());
  EXPECT_FALSE(shot()->GetComponentInChildren<SpriteRenderer>()->isEnabled()) << "hidden while it waits to go";
  EXPECT_LE(StepUntilGone(1), Bullet::kStopSeconds + 0.03f);
}

struct StopCase {
  const char* name;
  std::string fields;
  std::string tag;
};

class ShellStopTest : public ShotTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ShellStopTest, TheShellStopsOnTheFirstThingItMeets) {
  Make("Bullet", GetParam().fields, "," + BlockJson("Block", GetParam().tag, -3));
  battle.StepSeconds(0.6f);
  ASSERT_NE(shot(), nullptr);
  EXPECT_EQ(velocity(), Vector3::zero());
  EXPECT_EQ(EffectsNamed("PopadanieObichnoe"), 1);
}

INSTANTIATE_TEST_SUITE_P(Things, ShellStopTest,
                         ::testing::Values(StopCase{"Rock", "", "Rock"}, StopCase{"Barrel", "", "Barrel"},
                                           StopCase{"WallWithNoBouncesLeft", R"(, "countContactWithWalls": 0)", "Wall"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(ShotTest, AShellHurtsTheTankItHitsAndStops) {
  Make("Bullet", R"(, "damage": 2)", R"(, {"name": "Enemy", "tag": "Enemy", "layer": "Enemy", "position": [-3, 0, 0],
      "components": [{"kind": "Rigidbody", "isKinematic": true}, {"kind": "BoxCollider", "size": [1, 2, 2]},
                     {"kind": "TutorialTarget", "countHealth": 5}]})");
  battle.StepSeconds(0.6f);
  EXPECT_EQ(battle.Get<BaseTank>("Enemy").countHealth, 3);
  EXPECT_EQ(velocity(), Vector3::zero());
}

TEST_F(ShotTest, APowerShotPiercesOneWallAndStopsInTheNext) {
  Make("BulletPower", "", "," + BlockJson("First", "Wall", -3) + "," + BlockJson("Second", "Wall", -6));
  battle.StepSeconds(0.7f);
  ASSERT_NE(shot(), nullptr);
  EXPECT_LT(shot()->transform().position().x, -3.5f) << "through the first wall";
  EXPECT_NEAR(velocity().x, -6, 1e-3f);
  battle.StepSeconds(0.6f);
  ASSERT_NE(shot(), nullptr);
  EXPECT_EQ(velocity(), Vector3::zero());
  EXPECT_GT(shot()->transform().position().x, -6);
  EXPECT_GE(EffectsNamed("PopadanieVzrivchastoe"), 2);
}

TEST_F(ShotTest, APowerShotGoesThroughBarrelsAndStopsOnRocks) {
  Make("BulletPower", "", "," + BlockJson("Barrel", "Barrel", -3) + "," + BlockJson("Rock", "Rock", -6));
  battle.StepSeconds(0.7f);
  EXPECT_LT(shot()->transform().position().x, -3.5f);
  EXPECT_EQ(battle.Get<Bullet>("Shot").countContactWithWalls, 1);
  battle.StepSeconds(0.6f);
  EXPECT_EQ(velocity(), Vector3::zero());
}

TEST_F(ShotTest, APowerShotOnATankIsGoneAtOnce) {
  Make("BulletPower", "", R"(, {"name": "Enemy", "tag": "Enemy", "layer": "Enemy", "position": [-3, 0, 0],
      "components": [{"kind": "Rigidbody", "isKinematic": true}, {"kind": "BoxCollider", "size": [1, 2, 2]},
                     {"kind": "TutorialTarget", "countHealth": 5}]})");
  battle.StepSeconds(0.6f);
  EXPECT_EQ(shot(), nullptr);
  EXPECT_EQ(battle.Get<BaseTank>("Enemy").countHealth, 4);
}

// A frisbee with a ring of `shells` straight shells, all aimed the frisbee's way in the template.
std::string FrisbeeJson(int shells) {
  std::string refs;
  std::string children;
  for (int i = 0; i < shells; ++i) {
    std::string name = "Shell" + std::to_string(i);
    refs += std::string(i ? ", " : "") + R"({"object": "Frisbee/Boom/)" + name + R"("})";
    children += std::string(i ? ", " : "") + R"({"name": ")" + name + R"(", "components": [
        {"kind": "Rigidbody", "useGravity": false}, {"kind": "SphereCollider", "radius": 0.1}, {"kind": "Bullet"}]})";
  }
  return R"({"name": "Frisbee", "tag": "Bullet", "components": [
      {"kind": "Rigidbody", "useGravity": false}, {"kind": "SphereCollider", "radius": 0.3},
      {"kind": "BulletFrisbee", "prefabBoom": {"object": "Frisbee/Boom"}}],
     "children": [{"name": "Boom", "active": false, "components": [{"kind": "ExplosionFrisbee", "bullets": [)" + refs +
         R"(]}], "children": [)" + children + "]}]}";
}

struct Ring {
  int shells;
  int step;  // degrees between shells
};

class FrisbeeRingTest : public ::testing::TestWithParam<Ring> {};

TEST_P(FrisbeeRingTest, AFrisbeeThatTouchesNothingBurstsAfterThreeSecondsIntoARing) {
  BattleWorld battle;
  battle.Read("[" + FrisbeeJson(GetParam().shells) + "]");
  battle.Get<BulletFrisbee>("Frisbee").Shoot({0, 0, 0});
  battle.StepSeconds(2.9f);
  EXPECT_NE(battle.world->Find("Frisbee"), nullptr);
  battle.StepSeconds(0.2f);
  EXPECT_EQ(battle.world->Find("Frisbee"), nullptr);
  battle.Step(2);
  std::vector<int> angles;
  for (int i = 0; i < GetParam().shells; ++i) {
    Object& shell = battle.Find("Shell" + std::to_string(i));
    EXPECT_EQ(shell.transform().parent(), nullptr);
    EXPECT_EQ(shell.layer(), battle.world->project().LayerIndex("BulletHero"));
    Vector3 v = shell.GetComponent<Rigidbody>()->velocity();
    int angle = static_cast<int>(std::lround(std::atan2(-v.z, v.x) * kRadToDeg));
    angles.push_back((angle + 360) % 360);
  }
  // Shell i turns (i + 1) steps from the frisbee's own heading, the last one a whole step count.
  int heading = angles.back() - GetParam().step * GetParam().shells;
  for (int i = 0; i < GetParam().shells; ++i) {
    EXPECT_EQ(((angles[static_cast<std::size_t>(i)] - heading) % 360 + 360) % 360, GetParam().step * (i + 1) % 360) << i;
  }
  battle.StepSeconds(0.5f);
  EXPECT_EQ(battle.world->Find("Boom"), nullptr) << "the carrier goes after 0.4 s";
}

INSTANTIATE_TEST_SUITE_P(Rings, FrisbeeRingTest, ::testing::Values(Ring{8, 45}, Ring{7, 51}),
                         [](const auto& c) { return std::to_string(c.param.shells) + "Shells"; });

TEST_F(ShotTest, AFrisbeeBurstsOnItsLastBounce) {
  battle.Read(std::string("[") + FrisbeeJson(4) + "," + BlockJson("Wall", "Wall", 3) + "]");
  auto& frisbee = battle.Get<BulletFrisbee>("Frisbee");
  frisbee.countContactWithWalls = 0;
  frisbee.Shoot({0, 0, 0});
  battle.StepSeconds(1);
  EXPECT_EQ(battle.world->Find("Frisbee"), nullptr);
  EXPECT_NE(battle.world->Find("Shell0"), nullptr);
}

}  // namespace
}  // namespace grombolt

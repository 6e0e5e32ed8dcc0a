#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BattleWorld.h"
#include "game/battle/GameManager.h"
#include "game/enemies/TutorialTarget.h"
#include "game/projectiles/BulletFrisbee.h"
#include "engine/TemplateLibrary.h"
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

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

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

void PrintTo(const Ring& c, std::ostream* out) { *out << c.shells << " shells " << c.step << " degrees apart"; }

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

// ---- the real shot and tank templates against the arena's walls -------------------------------

// Real shots fired at walls of the "Wall" layer, one template copy per shot, all in one world:
// shots of one side never touch each other.
class ShotVolleyTest : public ::testing::Test {
 protected:
  void Wall(const std::string& name, Vector3 centre, Vector3 size) {
    battle.Read(R"([{"name": ")" + name + R"(", "tag": "Wall", "layer": "Wall", "position": [)" + std::to_string(centre.x) +
                ", " + std::to_string(centre.y) + ", " + std::to_string(centre.z) +
                R"(], "components": [{"kind": "BoxCollider", "size": [)" + std::to_string(size.x) + ", " +
                std::to_string(size.y) + ", " + std::to_string(size.z) + "]}]}]");
  }
  // A shot of the player's side at `position` whose course is `direction` (its right axis).
  Ref<Rigidbody> Fire(const std::string& shotTemplate, Vector3 position, Vector3 direction) {
    Template shot = battle.world->templates().Get("Shots/" + shotTemplate, TemplateSource::Templates);
    Object* object = battle.world->Spawn(shot, position, Quaternion::FromToRotation(Vector3::right(), direction));
    auto* bullet = object->GetComponent<BaseBullet>();
    bullet->SetLayer(true);
    bullet->Shoot(position);
    return object->GetComponent<Rigidbody>();
  }

  BattleWorld battle;
};

struct ThinWall {
  const char* name;
  float thickness;
};

void PrintTo(const ThinWall& c, std::ostream* out) { *out << c.thickness << " thick"; }

class ThinWallTest : public ShotVolleyTest, public ::testing::WithParamInterface<ThinWall> {};

// A machine-gun shell covers 0.4 units a step; fired head-on from every point of one step's
// length, none may come out on the far side of a wall thinner than that.
TEST_P(ThinWallTest, NoMachineGunShellPassesThroughAThinWall) {
  constexpr int kShells = 100;
  constexpr float kWallFront = -3;
  float thickness = GetParam().thickness;
  Wall("Thin", {kWallFront - thickness / 2, 0, 0}, {thickness, 4, 2 * kShells});
  std::vector<Ref<Rigidbody>> shells;
  for (int i = 0; i < kShells; ++i) {
    Vector3 start{0.004f * static_cast<float>(i), 0, static_cast<float>(i - kShells / 2)};
    shells.push_back(Fire("BulletMachineGun", start, {-1, 0, 0}));
  }
  // Every shell has met the wall by now, and those stopped on it are still there.
  battle.StepSeconds(0.35f);
  int through = 0;
  for (const auto& shell : shells) through += !shell || shell->transform().position().x < kWallFront - thickness ? 1 : 0;
  EXPECT_EQ(through, 0) << "of " << kShells << " shells";
}

INSTANTIATE_TEST_SUITE_P(Walls, ThinWallTest,
                         ::testing::Values(ThinWall{"Fifth", 0.2f}, ThinWall{"ThreeTenths", 0.3f}, ThinWall{"Tenth", 0.1f}),
                         [](const auto& c) { return std::string(c.param.name); });

class WallSeamTest : public ShotVolleyTest, public ::testing::WithParamInterface<const char*> {};

// Two wall boxes meeting end to end make one flat face: a shot hitting at or near the seam
// bounces once, off that face, from every angle. The physics library rounds box edges, so
// contacts right at a seam still lean a little: the bound is loose, far below a face's end.
TEST_P(WallSeamTest, AShotHittingWhereTwoWallBoxesMeetBouncesOffTheFace) {
  constexpr float kFront = -3;
  constexpr float kSeamLeanDegrees = 30;
  Wall("Upper", {kFront - 0.5f, 0, -4}, {1, 4, 8});
  Wall("Lower", {kFront - 0.5f, 0, 4}, {1, 4, 8});
  struct Shot {
    Ref<Rigidbody> body;
    Vector3 mirror;
  };
  std::vector<Shot> shots;
  for (int degrees = -60; degrees <= 60; degrees += 10) {
    float a = static_cast<float>(degrees) * kDegToRad;
    Vector3 course{-std::cos(a), 0, std::sin(a)};
    for (int offset = -6; offset <= 6; ++offset) {
      Vector3 atFace{kFront + 0.3f, 0, 0.05f * static_cast<float>(offset)};
      shots.push_back({Fire(GetParam(), atFace - course * 2, course), Vector3{-course.x, 0, course.z}});
    }
  }
  battle.StepSeconds(0.45f);
  int stopped = 0;
  float worst = 0;
  for (const Shot& shot : shots) {
    Vector3 v = shot.body ? shot.body->velocity() : Vector3::zero();
    if (v.sqrMagnitude() < 1e-6f) {
      ++stopped;
      continue;
    }
    worst = std::max(worst, Vector3::Angle(v, shot.mirror));
  }
  EXPECT_EQ(stopped, 0) << "of " << shots.size() << " shots";
  EXPECT_LT(worst, kSeamLeanDegrees) << "degrees off the mirror";
}

INSTANTIATE_TEST_SUITE_P(Shots, WallSeamTest,
                         ::testing::Values("Bullet", "BulletFrisbee"),
                         [](const auto& c) { return std::string(c.param); });

class InsideCornerTest : public ShotVolleyTest, public ::testing::WithParamInterface<int> {};

// Two walls meeting at a right angle: a shell reaching the corner touches both faces in one step.
// Those are two hits, not one face: the shell bounces off each, uses a bounce for each, and comes
// straight back the way it came. One shell per start point across one step's length.
TEST_P(InsideCornerTest, AShellIntoAnInsideCornerBouncesOffBothFacesAndComesBack) {
  constexpr float kRadius = 0.22f;  // the shell's
  constexpr float kStepLength = 0.28f;
  constexpr int kShells = 5;
  constexpr float kOffMirrorDegrees = 5;
  Wall("Back", {-3.5f, 0, 2.5f}, {1, 4, 7});
  Wall("Side", {0, 0, -0.5f}, {6, 4, 1});
  float a = static_cast<float>(GetParam()) * kDegToRad;
  Vector3 course{-std::cos(a), 0, -std::sin(a)};
  Vector3 touchingBoth{-3 + kRadius, 0, kRadius};
  std::vector<Ref<Bullet>> shells;
  for (int i = 0; i < kShells; ++i) {
    float back = 3 + kStepLength * static_cast<float>(i) / kShells;
    Ref<Rigidbody> body = Fire("Bullet", touchingBoth - course * back, course);
    shells.emplace_back(body->GetComponent<Bullet>());
    shells.back()->countContactWithWalls = 2;
  }
  battle.StepSeconds(0.5f);
  int wrong = 0;
  for (const auto& shell : shells) {
    Vector3 v = shell ? shell->GetComponent<Rigidbody>()->velocity() : Vector3::zero();
    bool back = v.sqrMagnitude() > 1e-6f && Vector3::Angle(v, -course) < kOffMirrorDegrees;
    wrong += back && shell->countContactWithWalls == 0 ? 0 : 1;
  }
  EXPECT_EQ(wrong, 0) << "of " << kShells << " shells did not come back off both faces with two bounces";
}

INSTANTIATE_TEST_SUITE_P(Degrees, InsideCornerTest, ::testing::Values(30, 45, 60),
                         [](const auto& c) { return "At" + std::to_string(c.param); });

class WallAtTheFlankTest : public ShotVolleyTest, public ::testing::WithParamInterface<ThinWall> {};

// The muzzles stand beyond the hull, so with the tank's flank against a wall they are inside it or
// past it: the shots must still meet the wall, not come out on its far side.
TEST_P(WallAtTheFlankTest, ATankTouchingAWallCannotShootThroughIt) {
  constexpr float kFlank = 1.05f;  // half the hull's width
  float thickness = GetParam().thickness;
  float farSide = kFlank + 0.01f + thickness;
  Wall("Side", {0, 1, farSide - thickness / 2}, {40, 4, thickness});
  battle.Read(R"([{"template": "Tanks/Hero", "name": "HeroTank"}])");
  battle.Step();
  auto& tank = battle.Get<BaseTank>("HeroTank");
  // Every screen direction with a part toward the wall, which is on the screen's right.
  for (int degrees = -80; degrees <= 80; degrees += 10) {
    float a = static_cast<float>(degrees) * kDegToRad;
    tank.SetAngleTower({std::cos(a), std::sin(a)});
    tank.AddBullet({0, 0, 0});
  }
  std::vector<Ref<Bullet>> shots;
  for (Bullet* shot : battle.world->FindAll<Bullet>()) shots.emplace_back(shot);
  ASSERT_EQ(shots.size(), 34u);
  int beyond = 0;
  int missed = 0;
  for (int frame = 0; frame < 25; ++frame) {
    battle.Step();
    for (auto& shot : shots) {
      if (shot && shot->transform().position().z > farSide) {
        ++beyond;
        shot = nullptr;
      }
    }
  }
  for (const auto& shot : shots) missed += shot && shot->countContactWithWalls == 1 ? 1 : 0;
  EXPECT_EQ(beyond, 0) << "of 34 shots came out beyond the wall";
  EXPECT_EQ(missed, 0) << "of 34 shots never met the wall";
}

INSTANTIATE_TEST_SUITE_P(Walls, WallAtTheFlankTest,
                         ::testing::Values(ThinWall{"One", 1}, ThinWall{"Half", 0.5f}, ThinWall{"Fifth", 0.2f}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace grombolt

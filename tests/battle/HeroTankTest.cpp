/*
 * Checks the player's tank as built from its templates: which barrels fire and in which
 * directions, where arcing shells are aimed, and how reload, health, invulnerability and disabling
 * behave. The fixture loads a camera and one tank, steps once so that the tank has started, and
 * hands back the HeroTank. Tests then call its methods directly and read the result from the tank
 * or from the bullets found in the world. World -X is up the screen throughout, so a shot fired
 * upward has a negative x velocity.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "BattleWorld.h"
#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "game/campaign/LevelProgressManager.h"
#include "game/projectiles/BaseBullet.h"
#include "media/render/Camera.h"

namespace grombolt {
namespace {

class HeroTankTest : public ::testing::Test {
 protected:
  // The player's tank of `templatePath` at the origin, facing up the screen, with its turret aimed up.
  HeroTank& Make(const std::string& templatePath, const std::string& extra = "") {
    // The extra text is pasted straight after the camera's JSON object, so it must be empty or
    // begin with a comma.
    battle.Read(std::string("[") + kBattleCamera + extra + R"(, {"template": ")" + templatePath + R"(", "name": "HeroTank"}])");
    battle.Step();
    return battle.Get<HeroTank>("HeroTank");
  }
  std::vector<BaseBullet*> Shots() const { return battle.world->FindAll<BaseBullet>(); }
  Vector3 ScreenOf(Vector3 world) const { return Camera::main(*battle.world)->WorldToScreenPoint(world); }
  Vector3 MuzzlePosition(int index) const {
    return battle.Find("HeroTank/Model/Tower/Spawner/Muzzle" + std::to_string(index)).transform().position();
  }

  BattleWorld battle;
};

TEST_F(HeroTankTest, TheTankAnnouncesItselfAsTheHero) {
  HeroTank& hero = Make("Tanks/Hero");
  EXPECT_EQ(GameManager::hero.get(), &hero);
}

TEST_F(HeroTankTest, OneBounceFiresFromEveryBarrelAlongTheTurret) {
  HeroTank& hero = Make("Tanks/Hero");
  hero.AddBullet({0, 0, 0});
  ASSERT_EQ(Shots().size(), 2u);
  // Velocities are read only after a step has run on the new shots.
  battle.Step();
  for (BaseBullet* shot : Shots()) {
    Vector3 v = shot->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, -14, 1e-3f) << "up the screen, at the template's speed";
    EXPECT_NEAR(v.z, 0, 1e-3f);
    EXPECT_EQ(shot->object().layer(), battle.world->project().LayerIndex("BulletHero"));
  }
}

TEST_F(HeroTankTest, SingleShotWeaponsAlternateBarrelsStartingWithTheSecond) {
  HeroTank& hero = Make("Tanks/HeroPower");
  std::vector<int> barrels;
  for (int i = 0; i < 3; ++i) {
    hero.AddBullet({0, 0, 0});
    // Takes the last bullet in the list as the one just fired, so the test relies on FindAll
    // listing bullets in the order they were spawned. No step runs between shots, so each one
    // still lies at its muzzle when the distances are compared.
    Vector3 p = Shots().back()->transform().position();
    barrels.push_back(Vector3::Distance(p, MuzzlePosition(1)) < Vector3::Distance(p, MuzzlePosition(0)) ? 1 : 0);
  }
  EXPECT_EQ(barrels, (std::vector<int>{1, 0, 1}));
}

TEST_F(HeroTankTest, TripleFiresFourShellsInThreeDirections) {
  HeroTank& hero = Make("Tanks/HeroTriple");
  hero.AddBullet({0, 0, 0});
  ASSERT_EQ(Shots().size(), 4u);
  battle.Step();
  std::multiset<int> yaws;
  for (BaseBullet* shot : Shots()) {
    Vector3 v = shot->GetComponent<Rigidbody>()->velocity();
    // Zero is straight up the screen and positive angles lean toward +Z: a v.z of 0.0875 times
    // -v.x gives 5 degrees. Rounding to whole degrees absorbs float error.
    yaws.insert(static_cast<int>(std::lround(std::atan2(v.z, -v.x) * kRadToDeg)));
  }
  // A multiset keeps the two parallel shells as two entries and makes the firing order irrelevant.
  EXPECT_EQ(yaws, (std::multiset<int>{-5, 0, 0, 5}));
}

// The landing distance is the aimed one held between 3 and 15, so 1 becomes 3, 8 stays 8 and 40
// becomes 15.
struct ArcingCase {
  const char* name;
  float distance;  // of the aimed ground point from the tank, straight up the screen
  float landing;
};

void PrintTo(const ArcingCase& c, std::ostream* out) { *out << c.name; }

class ArcingTargetTest : public HeroTankTest, public ::testing::WithParamInterface<ArcingCase> {};

TEST_P(ArcingTargetTest, ArcingShellsLandBetweenThreeAndFifteenUnitsAway) {
  HeroTank& hero = Make("Tanks/Hero");
  // ArcingTarget takes a screen point, so the ground point is first projected through the battle
  // camera.
  Vector3 aimed = ScreenOf({-GetParam().distance, 0, 0});
  Vector3 target = hero.ArcingTarget(aimed);
  EXPECT_NEAR(target.x, -GetParam().landing, 0.01f);
  EXPECT_NEAR(target.z, 0, 0.01f);
  EXPECT_NEAR(target.y, 0, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Distances, ArcingTargetTest,
                         ::testing::Values(ArcingCase{"PushedOut", 1, 3}, ArcingCase{"AsAimed", 8, 8}, ArcingCase{"HeldIn", 40, 15}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(HeroTankTest, AScreenPointAndItsGroundPointAgree) {
  HeroTank& hero = Make("Tanks/Hero");
  for (Vector3 ground : {Vector3{-6, 0, 4}, Vector3{3, 0, -7}, Vector3{0, 0, 0}}) {
    Vector3 screen = ScreenOf(ground);
    // Only x and y are passed on, without the depth, so the conversion has to find the point on
    // the ground at height 0 by itself.
    Vector3 back = hero.ConvertToWorldPosition({screen.x, screen.y});
    EXPECT_NEAR(Vector3::Distance(back, ground), 0, 0.01f);
  }
}

struct ReloadCase {
  const char* weapon;
  float reload;
};

void PrintTo(const ReloadCase& c, std::ostream* out) { *out << c.weapon; }

class WeaponReloadTest : public HeroTankTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(WeaponReloadTest, ArcingWeaponsReloadFortyPercentSlower) {
  HeroTank& hero = Make("Tanks/Hero", "");
  // A second Read adds to the same world, so the first tank stays as a control: its reload must
  // remain 1 while the other's becomes 1 * 1.4 = 1.4 for the arcing weapons.
  battle.Read(R"([{"template": "Tanks/Hero", "name": "Other", "override": {"HeroTank": {"typeBullet": ")" +
              std::string(GetParam().weapon) + R"("}}}])");
  battle.Step();
  EXPECT_NEAR(battle.Get<HeroTank>("Other").reloadDuration, GetParam().reload, 1e-5f);
  EXPECT_NEAR(hero.reloadDuration, 1, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Weapons, WeaponReloadTest,
                         ::testing::Values(ReloadCase{"FireBall", 1.4f}, ReloadCase{"Curve", 1.4f}, ReloadCase{"Power", 1}),
                         [](const auto& c) { return std::string(c.param.weapon); });

TEST_F(HeroTankTest, ADoubleHealthBattleDoublesHealthAndItsMaximum) {
  // The flag is static and outlives this test. It is set before Make so that it holds while the
  // tank starts, and cleared before the checks so that later tests get normal health. The
  // template's 5 becomes 10.
  LevelProgressManager::isDoubleHealth = true;
  HeroTank& hero = Make("Tanks/Hero", R"(, {"name": "Progress", "components": [{"kind": "LevelProgressManager"}]})");
  LevelProgressManager::isDoubleHealth = false;
  EXPECT_EQ(hero.countHealth, 10);
  EXPECT_EQ(hero.maxCountHealth(), 10);
}

TEST_F(HeroTankTest, AnInvulnerableTankIgnoresEveryHit) {
  HeroTank& hero = Make("Tanks/Hero");
  hero.NoTakingDamage();
  // Shots and blasts arrive through separate methods, so both are tried; the health must stay at
  // the template's 5.
  hero.TakeDamage(3, nullptr);
  hero.ExplosionDamage(3);
  EXPECT_EQ(hero.countHealth, 5);
}

TEST_F(HeroTankTest, DisabledStopsTheTankForGood) {
  HeroTank& hero = Make("Tanks/Hero");
  hero.Disabled();
  // The move order comes after Disabled on purpose: it shows that later orders are ignored too,
  // not only that the current motion ends.
  hero.MoveTo({0, 1});
  battle.Step(5);
  EXPECT_EQ(hero.GetComponent<Rigidbody>()->velocity(), Vector3::zero());
}

}  // namespace
}  // namespace grombolt

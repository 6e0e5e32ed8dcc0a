#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "engine/JsonFile.h"
#include "game/battle/AutoPilot.h"
#include "game/battle/AutoplayResult.h"
#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "platform/input.h"
#include "platform/physics.h"

namespace grombolt {
namespace {

// The player's tank that counts every trigger pull of its driver, and those made with every
// reload slot still charging.
class SpyHeroTank : public HeroTank {
 public:
  void CalculateAngleTower(Vector2 touchPos, bool needShoot) override {
    if (needShoot) {
      ++pulls;
      if (!IsAccessShoot(false)) ++pullsWithoutSlot;
    }
    HeroTank::CalculateAngleTower(touchPos, needShoot);
  }
  int pulls = 0;
  int pullsWithoutSlot = 0;
};

// The sandbox arena as compiled, its objects changed before they are read into a headless world
// where the bot drives the player's tank.
class AutoPilotTest : public ::testing::Test {
 protected:
  AutoPilotTest() {
    Input::Of(*battle.world).SetAutoplay(true);
    Input::Of(*battle.world).SetAutoplayEndsRun(true);
    battle.world->registry().Register<SpyHeroTank>("SpyHeroTank");
    nlohmann::json scene = JsonFile::Read(std::filesystem::path(GROMBOLT_COMPILED_SCENE_DIR) / "Sandbox.json");
    objects = scene["objects"];
  }

  nlohmann::json& Named(const std::string& name) {
    for (nlohmann::json& object : objects) {
      if (object.value("name", "") == name) return object;
    }
    throw std::runtime_error("no object " + name);
  }
  void Remove(const std::string& name) {
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [&](const nlohmann::json& o) { return o.value("name", "") == name; }),
                  objects.end());
  }
  // Reads the arena and plays until the battle's end is reported or `seconds` have passed.
  bool PlayFor(float seconds) {
    battle.Read(objects.dump());
    return battle.StepUntil([&] { return battle.world->quitRequested(); }, seconds);
  }
  bool Won() const {
    return GameManager::instance && GameManager::instance->enemies.empty() && GameManager::hero &&
           GameManager::hero->countHealth > 0;
  }

  BattleWorld battle;
  nlohmann::json objects;
};

struct WeaponCase {
  const char* heroTemplate;
  HeroTank::TypeBullets weapon;
};

class AutoPilotWeaponTest : public AutoPilotTest, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(AutoPilotWeaponTest, WinsTheSandbox) {
  Named("HeroTank")["template"] = GetParam().heroTemplate;
  ASSERT_TRUE(PlayFor(120)) << "no end within two minutes";
  ASSERT_TRUE(GameManager::hero);
  EXPECT_EQ(GameManager::hero->typeBullet, GetParam().weapon);
  EXPECT_TRUE(Won());
}

INSTANTIATE_TEST_SUITE_P(EveryWeapon, AutoPilotWeaponTest,
                         ::testing::Values(WeaponCase{"Tanks/Hero", HeroTank::TypeBullets::OneBounce},
                                           WeaponCase{"Tanks/HeroTriple", HeroTank::TypeBullets::Triple},
                                           WeaponCase{"Tanks/HeroCurve", HeroTank::TypeBullets::Curve},
                                           WeaponCase{"Tanks/HeroFireBall", HeroTank::TypeBullets::FireBall},
                                           WeaponCase{"Tanks/HeroPower", HeroTank::TypeBullets::Power},
                                           WeaponCase{"Tanks/HeroMachineGun", HeroTank::TypeBullets::MachineGun},
                                           WeaponCase{"Tanks/HeroFrisbee", HeroTank::TypeBullets::Frisbee}),
                         [](const auto& test) { return std::string(EnumNames<HeroTank::TypeBullets>::names[static_cast<std::size_t>(test.param.weapon)]); });

// The last target stands behind the wall right of the start, where no ray from the tank reaches.
TEST_F(AutoPilotTest, DrivesRoundAWallToAnEnemyItCannotSee) {
  for (const char* name : {"Target-1", "Target-2", "Target-3", "Target-4"}) Remove(name);
  Named("HeroTank")["position"] = {4, 0, 0};
  battle.Read(objects.dump());
  battle.Step();
  Vector3 from = battle.Find("HeroTank").transform().position() + Vector3{0, 0.6f, 0};
  Vector3 to = battle.Find("Target-5").transform().position() + Vector3{0, 0.6f, 0};
  RaycastHit hit;
  ASSERT_TRUE(PhysicsWorld::Of(*battle.world).Raycast(from, to - from, hit, Vector3::Distance(from, to)));
  ASSERT_EQ(hit.object->tag(), "Wall") << "the wall no longer hides the target";

  ASSERT_TRUE(battle.StepUntil([&] { return battle.world->quitRequested(); }, 60));
  EXPECT_TRUE(Won());
}

TEST_F(AutoPilotTest, PullsTheTriggerOnlyWithAReloadSlotFree) {
  nlohmann::json hero = JsonFile::Read(std::filesystem::path(GROMBOLT_CONTENT_DIR) / "templates/Tanks/Hero.json");
  for (nlohmann::json& component : hero["components"]) {
    if (component["kind"] != "HeroTank") continue;
    component["kind"] = "SpyHeroTank";
    component["typeBullet"] = "MachineGun";
    component["countBulletsIndependent"] = 2;
    component["reloadDuration"] = 0.3;
    component["bulletPrefabMachineGun"] = {{"template", "Shots/BulletMachineGun"}};
  }
  hero["position"] = Named("HeroTank")["position"];
  Named("HeroTank") = hero;
  ASSERT_TRUE(PlayFor(120));
  const auto* spy = dynamic_cast<const SpyHeroTank*>(GameManager::hero.get());
  ASSERT_NE(spy, nullptr);
  EXPECT_GT(spy->pulls, 10);
  EXPECT_EQ(spy->pullsWithoutSlot, 0);
}

// The result line the referee printed, checked against `pattern`.
class AutoplayEndTest : public AutoPilotTest {
 protected:
  void ExpectLine(const std::string& printed, const std::string& pattern) const {
    std::string level = battle.world->scenes().activeScene()->name();
    EXPECT_TRUE(std::regex_match(printed, std::regex("result: " + pattern + "\n"))) << printed;
    EXPECT_NE(printed.find(" level=" + level + " seed=0 "), std::string::npos) << printed;
  }
};

// A battle asked for by name ends the run with its line; one reached through the menus prints the
// line and the run goes on to the next screen.
class AutoplayEndOfRunTest : public AutoplayEndTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AutoplayEndOfRunTest, TheTankDestroyedIsALossWithNoStars) {
  Input::Of(*battle.world).SetAutoplayEndsRun(GetParam());
  battle.Read(objects.dump());
  battle.Step();
  ::testing::internal::CaptureStdout();
  GameManager::hero->TakeDamage(100, nullptr);
  battle.Step(2);
  std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(battle.world->quitRequested(), GetParam());
  ExpectLine(printed, R"(lose level=\S+ seed=0 time=0\.\d\d health=0 stars=0)");
}

INSTANTIATE_TEST_SUITE_P(Runs, AutoplayEndOfRunTest, ::testing::Bool(),
                         [](const auto& c) { return c.param ? "OfThatBattleAlone" : "ThroughTheMenus"; });

// A co-op tank that has fallen waits in its circle while the partner fights on, and the battle the
// partner then wins is won for both: the line tells the controller's end, not the tank's health.
TEST_F(AutoplayEndTest, ABattleWonWhileThePlayersTankIsDownIsAWin) {
  battle.Read(objects.dump());
  battle.Step();
  ::testing::internal::CaptureStdout();
  GameManager::hero->countHealth = 0;
  GameManager::instance->StartShowWin();
  const bool ended = battle.StepUntil([&] { return battle.world->quitRequested(); }, 5);
  std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(ended);
  ExpectLine(printed, R"(win level=\S+ seed=0 time=\d+\.\d\d health=0 stars=0)");
}

// A tank without reload slots never fires, so the battle has no end of its own.
TEST_F(AutoplayEndTest, ABattleWithoutAnEndIsGivenUpAfterTenMinutes) {
  Named("HeroTank")["override"] = {{"HeroTank", {{"countBulletsIndependent", 0}}}};
  ::testing::internal::CaptureStdout();
  bool ended = PlayFor(AutoplayResult::kGiveUpSeconds + 10);
  std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_TRUE(ended);
  // Ten minutes of frames of 1/60 s add up to a little more in single precision.
  EXPECT_NEAR(battle.world->time().time(), AutoplayResult::kGiveUpSeconds, HeadlessWorld::kFrame * 3);
  ExpectLine(printed, R"(lose level=\S+ seed=0 time=600\.0\d health=5 stars=0)");
}

TEST(AutoplayResultStars, FollowTheShareOfHealthLeft) {
  struct Case {
    int health;
    int full;
    int stars;
  };
  for (Case c : {Case{5, 5, 3}, Case{4, 5, 3}, Case{3, 5, 2}, Case{2, 5, 2}, Case{1, 5, 1}, Case{0, 5, 0},
                 Case{-2, 5, 0}, Case{2, 3, 2}, Case{1, 3, 1}, Case{4, 6, 2}, Case{7, 5, 3}, Case{1, 0, 0}}) {
    EXPECT_EQ(AutoplayResult::StarsFor(c.health, c.full), c.stars) << c.health << " of " << c.full;
  }
}

TEST(AutoplayResultLine, NamesEveryPartOfTheResult) {
  EXPECT_EQ(AutoplayResult::Line(true, "Desert3", 2, 41.256f, 4, 3),
            "result: win level=Desert3 seed=2 time=41.26 health=4 stars=3");
  EXPECT_EQ(AutoplayResult::Line(false, "Proving", 1, 300, 0, 0),
            "result: lose level=Proving seed=1 time=300.00 health=0 stars=0");
}

}  // namespace
}  // namespace grombolt

/*
 * Checks the game's real content by loading it, and checks the project's layer table against the
 * contacts a battle needs. The names to load are gathered from the content folders, so a new
 * scene, template or resource is covered without a change here. Trouble shows up in two ways, as a
 * thrown ContentError or as an error line in the captured log, and both become test failures
 * without ending the loop, so one run reports every broken file. The layer test needs no world and
 * reads only project.json.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "engine/ContentError.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TemplateLibrary.h"

namespace grombolt {
namespace {

const std::filesystem::path kContent = GROMBOLT_CONTENT_DIR;

// "Tanks/Hero" for content/templates/Tanks/Hero.json: every .json below `folder`, by the path
// the game names it with.
std::vector<std::string> NamesBelow(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  // Throws if the folder does not exist, so a wrong content path fails the test.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") {
      // generic_string puts forward slashes in the name on every platform.
      names.push_back(entry.path().lexically_relative(folder).replace_extension().generic_string());
    }
  }
  // Directory iteration has no set order; sorting makes runs and their failures repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Errors(const LogCapture& log) {
  std::vector<std::string> errors;
  for (const std::string& line : log.lines()) {
    // rfind from position 0 can match only at the start, so a line that mentions "[error]" further
    // on does not count.
    if (line.rfind("[error]", 0) == 0) errors.push_back(line);
  }
  return errors;
}

// Every scene, template and resource of the game's content loads with the game's own component
// kinds, through the loaders the game uses, without an error.
class GameContentTest : public ::testing::Test {
 protected:
  // Part of the fixture, so it exists before the test body builds a world.
  LogCapture log;
};

TEST_F(GameContentTest, EveryScenePlaysItsFirstFramesWithoutAnError) {
  std::vector<std::string> scenes = NamesBelow(kContent / "scenes");
  // Without this, an empty folder would pass, as the loop would check nothing.
  ASSERT_FALSE(scenes.empty());
  for (const std::string& scene : scenes) {
    // A new world for each scene, so that none runs on what the one before it left behind.
    BattleWorld battle;
    try {
      battle.world->scenes().LoadNow(scene);
      battle.Step(2);
    } catch (const ContentError& e) {
      ADD_FAILURE() << e.what();
    }
    // Checked after the catch, so lines logged before a throw are reported with it. The log is
    // then cleared, or this scene's errors would be reported again under the next one.
    EXPECT_EQ(Errors(log), std::vector<std::string>{}) << scene;
    log.Clear();
  }
}

TEST_F(GameContentTest, EveryTemplateAndResourceLoads) {
  BattleWorld battle;
  const struct {
    const char* folder;
    TemplateSource source;
  } kinds[] = {{"templates", TemplateSource::Templates}, {"resources", TemplateSource::Resources}};
  for (const auto& kind : kinds) {
    std::vector<std::string> names = NamesBelow(kContent / kind.folder);
    EXPECT_FALSE(names.empty()) << kind.folder;
    for (const std::string& name : names) {
      // The try sits inside the loop so that one broken file does not hide those after it. Get has
      // to return something as well as not throw.
      try {
        EXPECT_TRUE(battle.world->templates().Get(name, kind.source)) << kind.folder << "/" << name;
      } catch (const ContentError& e) {
        ADD_FAILURE() << e.what();
      }
    }
  }
  EXPECT_EQ(Errors(log), std::vector<std::string>{});
}

struct LayerPair {
  const char* a;
  const char* b;
  bool touch;
  // Printed on failure, so that whoever changed the table learns which rule of play it broke.
  const char* why;
};

// The contact rules the battle depends on, as the project's layer table must keep them.
TEST(LayerTableTest, KeepsTheBattlesContactRules) {
  // Some pairs, such as BulletHero with Wall, are listed twice because two rules rest on the same
  // table entry; changing that entry affects both.
  const LayerPair pairs[] = {
      {"BulletEnemy", "Enemy", false, "an enemy's shot does not hurt enemies"},
      {"BulletHero", "Hero", false, "the player's shot does not hurt the player"},
      {"BulletHero", "Enemy", true, "the player's shots hit enemies"},
      {"BulletEnemy", "Hero", true, "enemy shots hit the player"},
      {"BulletHero", "BulletEnemy", false, "shots pass each other"},
      {"BulletHero", "Wall", true, "straight shots bounce off walls"},
      {"BulletEnemy", "Default", true, "shots set barrels off"},
      {"BulletHero", "IgnoreRaycast", true, "a shot presses a gate button"},
      {"BulletHeroCurve", "Wall", false, "arcing shells fly over walls"},
      {"BulletEnemyCurve", "Wall", false, "arcing shells fly over walls"},
      {"BulletHeroCurve", "Ground", true, "arcing shells land on the floor"},
      {"BulletEnemyCurve", "Ground", true, "arcing shells land on the floor"},
      {"BulletEnemyCurve", "Hero", true, "an enemy's shell can land on the player"},
      {"BulletEnemyCurve", "Enemy", false, "an enemy's shell does not hit enemies"},
      {"Default", "Hero", true, "barrel and mine blasts reach the player"},
      {"Default", "Enemy", true, "barrel and mine blasts reach enemies"},
      {"Default", "Wall", true, "blasts reach tiles"},
      {"Default", "Default", true, "blasts reach barrels and mines"},
      {"BulletHero", "Wall", true, "the player's blasts reach tiles"},
      {"BulletEnemy", "Default", true, "enemy blasts reach barrels and mines"},
      {"Hero", "Water", true, "water stops tanks"},
      {"BulletHero", "Water", false, "shots fly over water"},
      {"Hero", "IgnoreRaycast", true, "tanks use teleports and buttons"},
      {"Debris", "Hero", false, "the crew figure never blocks a tank"},
      {"Debris", "Ground", true, "the crew figure falls on the floor"},
  };
  ProjectSettings project = ProjectSettings::Load(kContent / "project.json");
  for (const LayerPair& pair : pairs) {
    int a = project.LayerIndex(pair.a);
    int b = project.LayerIndex(pair.b);
    // ASSERT rather than EXPECT: a negative index must not go on to LayersCollide, so the test
    // stops and names the layer.
    ASSERT_GE(a, 0) << pair.a;
    ASSERT_GE(b, 0) << pair.b;
    EXPECT_EQ(project.LayersCollide(a, b), pair.touch) << pair.a << " x " << pair.b << ": " << pair.why;
    // Asked in both orders, because contact has to be the same whichever layer comes first.
    EXPECT_EQ(project.LayersCollide(b, a), pair.touch) << pair.b << " x " << pair.a << ": " << pair.why;
  }
}

}  // namespace
}  // namespace grombolt

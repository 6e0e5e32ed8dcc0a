#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "LevelSource.h"
#include "engine/ProjectSettings.h"
#include "game/battle/GameManager.h"
#include "game/enemies/Boss.h"

namespace grombolt {
namespace {

const std::filesystem::path kContent = GROMBOLT_CONTENT_DIR;

// The campaign's worlds in the order they open; each has ten levels, whose scenes are named by the
// world and the level's number, as the campaign loads them: "Desert1" … "Desert10", "Lava1" …
constexpr const char* kWorlds[] = {"Desert", "Lava", "Snow", "Factory", "Grass", "Island", "Pier"};
constexpr int kLevelsPerWorld = 10;

struct CampaignLevel {
  std::string world;
  int number;
  std::string scene() const { return world + std::to_string(number); }
};

std::vector<CampaignLevel> CampaignLevels() {
  std::vector<CampaignLevel> levels;
  for (const char* world : kWorlds) {
    for (int number = 1; number <= kLevelsPerWorld; ++number) levels.push_back({world, number});
  }
  return levels;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every level of every world is in the build list, and in campaign order, so that the game can
// load it by name and the list reads as the campaign plays.
TEST(CampaignLevelsTest, TheBuildListHoldsEveryLevelInCampaignOrder) {
  const std::vector<std::string> scenes = ProjectSettings::Load(kContent / "project.json").buildScenes();
  std::vector<std::string> missing;
  std::ptrdiff_t previous = -1;
  std::string previousScene;
  for (const CampaignLevel& level : CampaignLevels()) {
    auto found = std::find(scenes.begin(), scenes.end(), level.scene());
    if (found == scenes.end()) {
      missing.push_back(level.scene());
      continue;
    }
    std::ptrdiff_t index = found - scenes.begin();
    EXPECT_GT(index, previous) << level.scene() << " is listed before " << previousScene;
    previous = index;
    previousScene = level.scene();
  }
  EXPECT_EQ(missing, std::vector<std::string>{}) << "campaign scenes missing from the build list";
}

// Each level's source is named after its scene and drawn in its own world's look, and the build
// compiled it into that scene.
TEST(CampaignLevelsTest, EveryLevelIsCompiledFromASourceInItsOwnWorld) {
  for (const CampaignLevel& level : CampaignLevels()) {
    const std::filesystem::path source = kContent / "levels" / (level.scene() + ".level");
    if (!std::filesystem::exists(source)) {
      ADD_FAILURE() << "no level source " << source;
      continue;
    }
    try {
      LevelSource parsed = LevelSource::Parse(ReadFile(source), source.filename().string());
      EXPECT_EQ(parsed.world.text, level.world) << source.filename();
    } catch (const LevelError& e) {
      ADD_FAILURE() << e.what();
    }
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(GROMBOLT_COMPILED_SCENE_DIR) / (level.scene() + ".json")))
        << level.scene() << " was not compiled";
  }
}

// A level opens with enemies to fight (a level without any would be won on its first frame), and
// the last level of every world is a boss fight.
TEST(CampaignLevelsTest, EveryLevelOpensWithEnemiesAndEachWorldEndsWithABoss) {
  for (const CampaignLevel& level : CampaignLevels()) {
    if (!std::filesystem::exists(kContent / "levels" / (level.scene() + ".level"))) continue;  // reported above
    BattleWorld battle;
    battle.world->scenes().LoadNow(level.scene());
    battle.Step(2);
    ASSERT_TRUE(GameManager::instance) << level.scene();
    EXPECT_FALSE(GameManager::instance->enemies.empty()) << level.scene();
    if (level.number == kLevelsPerWorld) {
      EXPECT_FALSE(battle.world->FindAll<Boss>().empty()) << level.scene() << " has no boss";
    }
  }
}

}  // namespace
}  // namespace grombolt

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "engine/ContentError.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "engine/SceneManager.h"
#include "engine/TemplateLibrary.h"

namespace grombolt {
namespace {

const std::filesystem::path kContent = GROMBOLT_CONTENT_DIR;

// "Tanks/Hero" for content/templates/Tanks/Hero.json: every .json below `folder`, by the path
// the game names it with.
std::vector<std::string> NamesBelow(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") {
      names.push_back(entry.path().lexically_relative(folder).replace_extension().generic_string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Errors(const LogCapture& log) {
  std::vector<std::string> errors;
  for (const std::string& line : log.lines()) {
    if (line.rfind("[error]", 0) == 0) errors.push_back(line);
  }
  return errors;
}

// Every scene, template and resource of the game's content loads with the game's own component
// kinds, through the loaders the game uses, without an error.
class GameContentTest : public ::testing::Test {
 protected:
  LogCapture log;
};

// The build list names the hand-made scenes and those compiled from level sources alike.
TEST_F(GameContentTest, EveryScenePlaysItsFirstFramesWithoutAnError) {
  std::vector<std::string> scenes = ProjectSettings::Load(kContent / "project.json").buildScenes();
  ASSERT_FALSE(scenes.empty());
  for (const std::string& scene : scenes) {
    BattleWorld battle;
    try {
      battle.world->scenes().LoadNow(scene);
      battle.Step(2);
    } catch (const ContentError& e) {
      ADD_FAILURE() << e.what();
    }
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
      try {
        EXPECT_TRUE(battle.world->templates().Get(name, kind.source)) << kind.folder << "/" << name;
      } catch (const ContentError& e) {
        ADD_FAILURE() << e.what();
      }
    }
  }
  EXPECT_EQ(Errors(log), std::vector<std::string>{});
}

}  // namespace
}  // namespace grombolt

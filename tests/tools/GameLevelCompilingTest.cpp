#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "LevelCompiler.h"
#include "SceneEntries.h"

namespace grombolt {
namespace {

using nlohmann::json;

const std::filesystem::path kContent = GROMBOLT_CONTENT_DIR;

// Levels compiled against the game's own templates, as the campaign's levels are.
class GameLevelCompiling : public ::testing::Test {
 protected:
  json Compile(const std::string& world, const std::string& header, const std::string& map) {
    return compiler.Compile("world: " + world + "\nhero: Tanks/Hero\nseed: 3\n" + header + "map:\n" + map, "Look.level",
                            kContent / "levels");
  }

  LevelCompiler compiler{kContent, GROMBOLT_TEST_SOUND_DIR};
};

TEST_F(GameLevelCompiling, TheHealthKeySetsThePlayersFullHealthAndIsLeftOutOtherwise) {
  EXPECT_EQ(Named(Compile("Desert", "health: 8\n", "@\n"), "HeroTank")["override"], (json{{"HeroTank", {{"countHealth", 8}}}}));
  EXPECT_FALSE(Named(Compile("Desert", "", "@\n"), "HeroTank").contains("override")) << "the tank keeps its template's health";
  json curve = compiler.Compile("world: Desert\nhero: Tanks/HeroCurve\nseed: 3\nhealth: 2\nmap:\n@\n", "Look.level", kContent / "levels");
  EXPECT_EQ(Named(curve, "HeroTank")["override"], (json{{"HeroTank", {{"countHealth", 2}}}})) << "a hero made from another";
}


}  // namespace
}  // namespace grombolt

/*
 * Compiles short level texts with the game's real content folder and inspects the scene JSON that
 * comes out. The fixture's Compile puts a common header around the lines under test, and Named
 * picks an entry of the scene by its name. No world is run: the checks are on template names,
 * materials and overrides.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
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
  // The header goes in between the seed and the map as it stands, so each of its lines must end
  // with a newline. The fixed seed keeps the compiler's choices the same from run to run.
  json Compile(const std::string& world, const std::string& header, const std::string& map) {
    return compiler.Compile("world: " + world + "\nhero: Tanks/Hero\nseed: 3\n" + header + "map:\n" + map, "Look.level",
                            kContent / "levels");
  }

  LevelCompiler compiler{kContent, GROMBOLT_TEST_SOUND_DIR};
};

TEST_F(GameLevelCompiling, TheHealthKeySetsThePlayersFullHealthAndIsLeftOutOtherwise) {
  EXPECT_EQ(Named(Compile("Desert", "health: 8\n", "@\n"), "HeroTank")["override"], (json{{"HeroTank", {{"countHealth", 8}}}}));
  EXPECT_FALSE(Named(Compile("Desert", "", "@\n"), "HeroTank").contains("override")) << "the tank keeps its template's health";
  // Written out in full because the helper always names Tanks/Hero as the hero.
  json curve = compiler.Compile("world: Desert\nhero: Tanks/HeroCurve\nseed: 3\nhealth: 2\nmap:\n@\n", "Look.level", kContent / "levels");
  EXPECT_EQ(Named(curve, "HeroTank")["override"], (json{{"HeroTank", {{"countHealth", 2}}}})) << "a hero made from another";
}


// Every world has its own tiles, liquid, props and look, and a map drawn once takes each world's.
TEST_F(GameLevelCompiling, EachWorldsLevelsTakeThatWorldsTilesLiquidPropsAndLook) {
  for (const std::string world : {"Desert", "Lava", "Snow", "Factory", "Grass", "Island", "Pier"}) {
    const std::string own = "Arena/Worlds/" + world + "/";
    json scene = Compile(world, "", "@####\n.++++\n~%&..\n");
    // Gives the template of the first child under a wall's tile, or an empty string if it has
    // none, which then fails the prefix checks.
    auto bodyOf = [&](const std::string& wall, std::size_t tile) {
      return Named(scene, wall)["children"][tile]["children"][0].value("template", "");
    };
    // A set, since several tiles may have taken the same variant and each name needs checking
    // once.
    std::set<std::string> solid{bodyOf("Wall-1", 0), bodyOf("Wall-1", 1), bodyOf("Wall-1", 2), bodyOf("Wall-1", 3)};
    // rfind with position 0 answers 0 only when the text starts with the prefix, so "Tiles/Solid"
    // followed by any variant passes.
    for (const std::string& body : solid) EXPECT_EQ(body.rfind(own + "Tiles/Solid", 0), 0u) << world << ": " << body;
    for (std::size_t tile = 0; tile < 4; ++tile) {
      EXPECT_EQ(bodyOf("BreakableWall-1", tile).rfind(own + "Tiles/Breakable", 0), 0u) << world;
    }
    EXPECT_EQ(Named(scene, "Liquid-1")["template"], own + "Liquid") << world;
    EXPECT_EQ(Named(scene, "Prop-1")["template"], own + "Prop") << world;
    EXPECT_EQ(Named(scene, "Prop2-1")["template"], own + "Prop2") << world;
    EXPECT_EQ(Named(scene, "WorldLook")["template"], own + "Look") << world;
    EXPECT_EQ(Named(scene, "Ground")["children"][0]["components"][0]["material"], world + "Floor");
  }
  // The world is still Snow, but the header names its own tiles, so the wall must not take those
  // under Arena/Worlds/Snow.
  json named = Compile("Snow", "solid: Arena/TileSolid\nbreakable: Arena/TileBreakable2\n", "@##+\n");
  EXPECT_EQ(Named(named, "Wall-1")["children"][0]["children"][0]["template"], "Arena/Tiles/Solid1") << "the header's tiles come first";
}

}  // namespace
}  // namespace grombolt

/*
 * Compiles small level sources written in the tests and checks the JSON scene that results, or the
 * place and wording of the error. Source and CoopSource put a fixed header before a map, so the
 * line numbers in the expected errors follow from how many header lines a case adds. Scene tests
 * look objects up by name and compare their positions, overrides and links; error tests go through
 * Failure, which turns a LevelError into one string. The last test runs the built tool on real
 * files, to check its exit status, its output and the files it leaves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CameraFraming.h"
#include "LevelCompiler.h"
#include "SceneEntries.h"
#include "LevelError.h"
#include "RunProgram.h"

namespace grombolt {
namespace {

using nlohmann::json;

// The macro must be defined when this file is compiled; the path serves as the compiler's content
// folder here and as the tool's --content argument in the last test.
const std::filesystem::path kFixtures = LEVELC_TEST_CONTENT;

std::string Source(const std::string& map, const std::string& header = "") {
  return "world: Desert\nhero: Tanks/Hero\nseed: 7\n" + header + "map:\n" + map;
}

// An entry may leave its position out, which reads as a default Vector3 instead of failing the
// lookup.
Vector3 PositionOf(const json& object) {
  if (!object.contains("position")) return {};
  const json& p = object.at("position");
  return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

class LevelCompilerTest : public ::testing::Test {
 protected:
  // The file name given here is the one that errors must begin with, and the folder is where the
  // "objects:" files are looked up.
  json Compile(const std::string& text) { return compiler.Compile(text, "Yard.level", kFixtures / "levels"); }

  // The problem of a source that must not compile, as "line:column: problem".
  std::string Failure(const std::string& text) {
    // Only a LevelError is turned into text; any other exception leaves this method and fails the
    // test.
    try {
      Compile(text);
    } catch (const LevelError& e) {
      // rfind with position 0 can match only at the very start, so this is a "starts with" check.
      // It covers the file name here, which lets the expected strings leave it out.
      EXPECT_EQ(std::string(e.what()).rfind("Yard.level:", 0), 0u) << e.what();
      return std::to_string(e.spot().line) + ":" + std::to_string(e.spot().column) + ": " + e.problem();
    }
    // No expected failure starts with this word, so a source that compiles by mistake shows up as
    // a mismatch in its table.
    return "compiled";
  }

  // One compiler serves all the compiles of a test, so a result must not depend on what was
  // compiled before it.
  LevelCompiler compiler{kFixtures, {}};
};

// Four rows, so X runs -3, -1, 1, 3 down the map; five columns, so Z runs -4 … 4 to the right.
const char* const kYard =
    "#####\n"
    "#@.t#\n"
    "#a.a#\n"
    "##+##\n";

TEST_F(LevelCompilerTest, EachCellIsPlacedByItsRowAlongXAndItsColumnAlongZ) {
  json scene = Compile(Source(kYard));
  // Cells are 2 apart and centred on the origin: X is 2 * row - 3 for four rows, Z is 2 * column -
  // 4 for five columns. The tank in row 1, column 1 therefore stands at -1, -2, and the target in
  // column 3 at -1, 2.
  const struct {
    const char* name;
    const char* source;
    Vector3 position;
  } placed[] = {
      {"HeroTank", "Tanks/Hero", {-1, 0, -2}},
      {"Target-1", "Tanks/Target", {-1, 0, 2}},
      {"Teleport-1", "Arena/Teleport", {1, 0, -2}},
      {"Teleport-2", "Arena/Teleport", {1, 0, 2}},
  };
  for (const auto& p : placed) {
    const json& object = Named(scene, p.name);
    EXPECT_EQ(object.value("template", ""), p.source) << p.name;
    EXPECT_EQ(PositionOf(object), p.position) << p.name;
  }
  // The two teleports of a letter point at each other by object name, so both directions are
  // checked. The parentheses around the json value keep its commas from splitting the macro's
  // arguments.
  EXPECT_EQ(Named(scene, "Teleport-1")["override"]["Teleport"]["linkTeleport"], (json{{"object", "Teleport-2"}}));
  EXPECT_EQ(Named(scene, "Teleport-2")["override"]["Teleport"]["linkTeleport"], (json{{"object", "Teleport-1"}}));
  const json& ground = Named(scene, "Ground");
  // Four rows of 2 make 8 along X, and five columns of 2 make 10 along Z. In the texture scale
  // below, 5 * 0.16 = 0.8 and 5 * 0.2 = 1, a tenth of those two sizes.
  EXPECT_EQ(ground["components"][0]["size"], (json{8, 1, 10})) << "the floor covers every cell";
  EXPECT_EQ(ground["children"][0]["components"][0]["textureScale"], (json{0.16, 0.2}))
      << "one repeat of the floor's texture covers 5 by 5 of its scale";
}

TEST_F(LevelCompilerTest, EachRunOfSolidTilesIsOneWallUnderOneBox) {
  json scene = Compile(Source(kYard));
  // Runs along the rows are taken first, then what they left is gathered down the columns, and the
  // numbers follow that order. The corners belong to the rows, so the side walls start in row 1
  // and have two tiles each. A side tile, alone in its row, is left for its column.
  const struct {
    const char* name;
    Vector3 position;
    bool alongRow;
    int tiles;
  } walls[] = {
      {"Wall-1", {-3, 0, -4}, true, 5},  // the top row
      {"Wall-2", {3, 0, -4}, true, 2},   // the bottom row, left of the breakable tile
      {"Wall-3", {3, 0, 2}, true, 2},    // and right of it
      {"Wall-4", {-1, 0, -4}, false, 2}, // what is left of the left column
      {"Wall-5", {-1, 0, 4}, false, 2},  // and of the right one
  };
  for (const auto& w : walls) {
    const json& wall = Named(scene, w.name);
    EXPECT_EQ(wall["tag"], "Wall") << w.name;
    EXPECT_EQ(PositionOf(wall), w.position) << w.name;
    // A wall stands at its first tile and lays the rest along its own X. The -90 degree turn
    // points that X to the right of the map, while a wall down a column needs no turn and may omit
    // the rotation.
    EXPECT_EQ(wall.value("rotation", json{0, 0, 0}), (w.alongRow ? json{0, -90, 0} : json{0, 0, 0})) << w.name;
    // Five tiles give a box 10 long centred at 4, since the first tile is at the wall's origin and
    // not at its edge. The whole list is compared, so a second component on the wall would fail
    // too.
    EXPECT_EQ(wall["components"], (json{{{"kind", "BoxCollider"}, {"size", {2 * w.tiles, 2, 2}}, {"center", {w.tiles - 1, 1, 0}}}}))
        << w.name;
    ASSERT_EQ(wall["children"].size(), static_cast<std::size_t>(w.tiles)) << w.name;
    // The first child is a tile, and the tile's first child is the body that carries the collider.
    // With the box above it, that collider has to be off, or the wall would collide twice.
    const json& body = wall["children"][0]["children"][0];
    EXPECT_EQ(body["template"], "Arena/Tiles/Stone");
    EXPECT_EQ(body["override"], (json{{"BoxCollider", {{"enabled", false}}}})) << w.name;
  }
  // Breakable tiles get a parent object as well, but with neither a box nor an override.
  const json& breakable = Named(scene, "BreakableWall-1");
  EXPECT_FALSE(breakable.contains("components")) << "breakable tiles keep their own colliders";
  EXPECT_FALSE(breakable["children"][0]["children"][0].contains("override"));
}

// A gate's door closes its own cell; the gate stands in the wall beside it, where the door slides
// to along the gate's X when it opens.
TEST_F(LevelCompilerTest, GatesStandInTheWallTheirDoorsSlideIntoAndShareTheirLettersButton) {
  // Seven rows put X at 2 * row - 6. The U in row 0, column 1 has its door at Z -2 and walls on
  // both sides; the right one is taken, so the gate stands at Z 0. The W has open floor to its
  // left and right, so its gate goes into the wall below, at X 4. Gates are numbered in reading
  // order, whatever their letters.
  json scene = Compile(Source("#U#U#\n#@.u#\n#V.v#\n#...#\n#.W.#\n#.#w#\n+X..x\n"));
  const struct {
    const char* name;
    Vector3 position;
    json rotation;
  } gates[] = {
      {"Gate-1", {-6, 0, 0}, {0, -90, 0}},  // the door in row 0, column 1 slides right
      {"Gate-2", {-6, 0, 4}, {0, -90, 0}},  // the same in column 3
      {"Gate-3", {-2, 0, -4}, {0, 90, 0}},  // row 2, column 1: the wall is on its left
      {"Gate-4", {4, 0, 0}, {0, 0, 0}},     // row 4, column 2: the wall is below it
      {"Gate-5", {6, 0, -4}, {0, 90, 0}},   // a breakable tile takes a door too
  };
  for (const auto& g : gates) {
    const json& gate = Named(scene, g.name);
    EXPECT_EQ(gate["template"], "Arena/Gate") << g.name;
    EXPECT_EQ(PositionOf(gate), g.position) << g.name;
    EXPECT_EQ(gate.value("rotation", json{0, 0, 0}), g.rotation) << g.name;
  }
  // A json list whose items are all pairs starting with a string becomes an object, any other list
  // an array. The extra brace level is therefore what makes these gates a list, even for the
  // single gate of the second button.
  EXPECT_EQ(Named(scene, "GateButton-1")["override"]["ButtonForGates"]["gates"],
            (json{{{"object", "Gate-1"}}, {{"object", "Gate-2"}}}));
  EXPECT_EQ(Named(scene, "GateButton-2")["override"]["ButtonForGates"]["gates"], (json{{{"object", "Gate-3"}}}));
}

// The fixture's Snow has a prop and nothing else of its own.
TEST_F(LevelCompilerTest, AWorldsOwnPiecesComeFirstAndThePlainArenasStandInForWhatItLacks) {
  // This source is written out in full because Source always names the Desert.
  json scene = Compile("world: Snow\nhero: Tanks/Hero\nseed: 7\nmap:\n@~%&\n");
  const struct {
    const char* name;
    const char* source;
  } placed[] = {
      {"Water-1", "Arena/Water"},             // no liquid of its own
      {"Prop-1", "Arena/Worlds/Snow/Prop"},
      {"Prop-2", "Arena/Worlds/Snow/Prop"},   // no second prop: the first stands in
  };
  for (const auto& p : placed) EXPECT_EQ(Named(scene, p.name).value("template", ""), p.source) << p.name;
  EXPECT_FALSE(Named(scene, "Prop-1").value("rotation", json{0, 0, 0}) == (json{0, 0, 0})) << "props turn at random";
  // A world without a look gets no such object at all, not an empty one, so every name in the
  // scene is checked.
  for (const json& object : scene.at("objects")) EXPECT_NE(object.value("name", ""), "WorldLook") << "no look of its own";
}

TEST_F(LevelCompilerTest, TheSameSeedBuildsTheSameScene) {
  // The long walls and the breakable tile make many random draws, so two seeds are unlikely to
  // give the same scene by chance.
  std::string map = "##########\n#@......+#\n##########\n";
  json first = Compile(Source(map));
  // Both compiles use the same compiler, so this also shows that the random sequence starts again
  // from the seed each time and does not carry on from the previous level.
  EXPECT_EQ(Compile(Source(map)), first);
  std::string otherSeed = Source(map);
  // Only the digit changes and the length stays the same, so any difference in the scene comes
  // from the seed alone.
  otherSeed.replace(otherSeed.find("seed: 7"), 7, "seed: 8");
  EXPECT_NE(Compile(otherSeed), first) << "another seed turns the tiles otherwise";
}

TEST_F(LevelCompilerTest, TheCameraStopsWhereTheArenasEdgesMeetTheScreensEdges) {
  json given = Compile(Source(kYard, "objects: Extras.json\ncamera: 26 19.6 -1 1.5\n"));
  const json& camera = Named(given, "Camera");
  // The four numbers are read as top, bottom, left, right. Top and bottom limit the camera's X,
  // left and right its Z.
  EXPECT_EQ(camera["components"][0], (json{{"kind", "FollowCamera"}, {"bTop", 26}, {"bBottom", 19.6}, {"bLeft", -1}, {"bRight", 1.5}}));
  EXPECT_EQ(camera["position"], (json{21.8, 50.8, -2})) << "the camera starts at its offset from the tank";
  // Unlimited, the camera would start at 21.8, -2, as above. A top of 10 allows X up to 15 and a
  // left of 4 allows Z down to -1, so both coordinates are pulled back to those ends.
  json held = Compile(Source(kYard, "objects: Extras.json\ncamera: 10 5 4 6\n"));
  EXPECT_EQ(Named(held, "Camera")["position"], (json{15, 50.8, -1})) << "and inside its limits, 5 beyond them at most";
  EXPECT_TRUE(Named(given, "Sun").is_object()) << "the included objects come along";

  // An arena narrower than the view holds the camera at its middle: the camera passes its limits by
  // kSlack either way (the lower one tested first), so the range it may roam is the middle alone.
  // One a little wider than the view lets it roam only as far as the arena's edges allow. Every
  // extra row or column beyond that widens the limits by its size.
  const float kSlack = CameraFraming::kSlack;
  // The limits come out crossed, with bLeft at kSlack and bRight at -kSlack; adding the slack on
  // each side closes the range to the single point 0. In X the camera's middle need not be 0, so
  // there the two ends are only compared with each other.
  CameraLimits small = CameraFraming::Limits(-10, 10, -10, 10);
  EXPECT_FLOAT_EQ(small.bLeft - kSlack, 0);
  EXPECT_FLOAT_EQ(small.bRight + kSlack, 0);
  EXPECT_FLOAT_EQ(small.bBottom - kSlack, small.bTop + kSlack);
  // The half width of the view is measured from the function itself: in an arena reaching 100 each
  // way, the camera may go as far as 100 less half the view. An arena 3 wider than that on each
  // side must then leave exactly 3 of travel, within rounding.
  float halfView = 100 - (CameraFraming::Limits(-10, 10, -100, 100).bRight + kSlack);
  CameraLimits wider = CameraFraming::Limits(-10, 10, -halfView - 3, halfView + 3);
  EXPECT_NEAR(wider.bLeft - kSlack, -3, 1e-3) << "the left edge meets the screen's";
  EXPECT_NEAR(wider.bRight + kSlack, 3, 1e-3) << "the right edge meets the screen's";
  CameraLimits tall = CameraFraming::Limits(-30, 30, -40, 40);
  // Only the low X and low Z edges move out, by 4 each, so only bottom and left may change. A
  // formula that shifted the whole range or shared the growth between both sides would fail here.
  CameraLimits taller = CameraFraming::Limits(-34, 30, -44, 40);
  EXPECT_FLOAT_EQ(taller.bTop, tall.bTop);
  EXPECT_FLOAT_EQ(taller.bBottom, tall.bBottom - 4);
  EXPECT_FLOAT_EQ(taller.bLeft, tall.bLeft - 4);
  EXPECT_FLOAT_EQ(taller.bRight, tall.bRight);
  // Makes sure the left and right limits compared above belong to an arena wider than the view,
  // where they are not crossed.
  EXPECT_GT(tall.bRight, tall.bLeft);
  // With no "camera:" line the limits are computed from the map. The tank's Z is -2, but the range
  // is the single point 0, so that is where the camera starts.
  json computed = Compile(Source(kYard, "objects: Extras.json\n"));
  EXPECT_EQ(Named(computed, "Camera")["components"][0]["bLeft"], kSlack) << "the yard is narrower than the screen";
  EXPECT_EQ(Named(computed, "Camera")["position"][2], 0) << "and the camera starts at its middle, whatever the start";
}

// The room hands the arena's tanks out by their view ids: the first start in reading order is the
// creator's tank, the second the joiner's, on every client alike.
TEST_F(LevelCompilerTest, ACoopArenaHasTwoNetworkedTanksInReadingOrder) {
  json scene = Compile("world: Desert\nhero: Tanks/HeroCoop\nseed: 7\ncoop: yes\nmap:\n#####\n#..@#\n#@..#\n#####\n");
  struct Expected {
    const char* name;
    int authoredId;
    Vector3 position;
  };
  // The first '@' in reading order is in row 1, column 3, so it becomes HeroTank at -1, 2 although
  // the other start lies further left. The ids 2 and 3 stay below 10, where the numbering of the
  // map's other networked objects begins.
  for (const Expected& tank : {Expected{"HeroTank", 2, {-1, 0, 2}}, Expected{"HeroTank2", 3, {1, 0, -2}}}) {
    const json& object = Named(scene, tank.name);
    EXPECT_EQ(object.value("template", ""), "Tanks/HeroCoop") << tank.name;
    EXPECT_EQ(object["override"]["NetworkView"]["authoredId"], tank.authoredId) << tank.name;
    EXPECT_EQ(PositionOf(object), tank.position) << tank.name;
  }
  // The bot that drives a tank of a bot game starts with the level's health too.
  json tough = Compile("world: Desert\nhero: Tanks/HeroCoop\nseed: 7\ncoop: yes\nhealth: 12\nmap:\n#####\n#..@#\n#@..#\n#####\n");
  // The health is written into two components of each tank, so both have to be checked on both
  // tanks.
  for (const char* tank : {"HeroTank", "HeroTank2"}) {
    const json& override = Named(tough, tank)["override"];
    EXPECT_EQ(override["HeroCoop"]["countHealth"], 12) << tank;
    EXPECT_EQ(override["BotTank"]["countHealth"], 12) << tank;
  }
}

TEST_F(LevelCompilerTest, SeveralObjectFilesComeAlongInTheOrderNamed) {
  json scene = Compile(Source(kYard, "objects: Extras.json Flags.json\n"));
  std::vector<std::string> names;
  for (const json& object : scene.at("objects")) names.push_back(object.value("name", ""));
  // Gives a name's index in the scene, or the number of objects if the name is missing.
  auto at = [&names](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  // The check for Flag comes first because a missing name gets the highest index of all; once Flag
  // is known to be there, being before it also proves that Sun exists.
  ASSERT_LT(at("Flag"), static_cast<long>(names.size()));
  EXPECT_LT(at("Sun"), at("Flag")) << "the first file's objects first";
  EXPECT_TRUE(Named(scene, "Camera")["components"][0].contains("bTop")) << "the camera of any file is framed";
}

TEST_F(LevelCompilerTest, ABadSourceIsNamedByLineAndColumn) {
  const struct {
    const char* name;
    std::string source;
    // Compared as a prefix, so an entry may stop after "line:column: " where only the place
    // matters. Lines and columns count from 1: in "camera: 1 2 x 4" the x is character 13, hence
    // 4:13. A missing "map:" is reported on the line after the last one, and a buried collider at
    // the wall that uses the tile, not at the "solid:" line that names it.
    const char* failure;
  } cases[] = {
      {"unknown cell", Source("#@#\n#Q#\n"), "6:2: unknown cell 'Q' (content/levels/README.md lists the cells)"},
      {"ragged rows", Source("#@##\n###\n"), "6:4: ragged map: this row has 3 cells, the first has 4"},
      {"two starts", Source("@..\n..@\n"), "6:3: a second player start '@' (the first is at 5:1)"},
      {"no start", Source("...\n"), "4:1: no player start '@' in the map"},
      {"co-op arena with one start", Source("@..\n", "coop: yes\n"), "5:1: a co-op arena needs two player starts '@', the map has 1"},
      {"co-op arena with three starts", Source("@.@\n..@\n", "coop: yes\n"), "7:3: a third player start '@' (the first is at 6:1)"},
      {"co-op neither yes nor no", Source("@\n", "coop: maybe\n"), "4:7: coop is yes or no, not \"maybe\""},
      {"co-op hero with no network view", Source("@@\n", "coop: yes\n"),
       "2:7: the hero \"Tanks/Hero\" of a co-op arena has no NetworkView"},
      {"unpaired teleport", Source("@.b\n"), "5:3: unpaired teleport 'b': each teleport letter marks exactly two cells"},
      {"third teleport", Source("@aaa\n"), "5:4: a third teleport 'a': each teleport letter marks exactly two cells"},
      {"gate without button", Source("@#W\n"), "5:3: gate 'W' without button 'w'"},
      {"gate with no wall to slide into", Source("@...\n.W.w\n"), "6:2: a gate needs a wall tile beside it, to slide its door into when it opens"},
      {"button without gate", Source("@.w\n"), "5:3: button 'w' without gate 'W'"},
      {"second button", Source("#UuU#u\n"),
       "5:6: a second button 'u' (the first is at 5:3); one button opens every gate of its letter"},
      {"unknown template", "world: Desert\nhero: Tanks/Nope\nseed: 1\nmap:\n@\n",
       "2:7: unknown template \"Tanks/Nope\" (no such file in content/templates)"},
      {"unknown tile template", Source("@##\n", "solid: Arena/TileSolid, Arena/Moss\n"),
       "4:25: unknown template \"Arena/Moss\" (no such file in content/templates)"},
      {"unknown world", "world: Moon\nhero: Tanks/Hero\nseed: 1\nmap:\n@\n",
       "1:8: unknown world \"Moon\" (Desert, Lava, Snow, Factory, Grass, Island or Pier)"},
      {"world without a floor", "world: Lava\nhero: Tanks/Hero\nseed: 1\nmap:\n@\n",
       "1:8: the world \"Lava\" has no floor material \"LavaFloor\" in materials.json"},
      {"bad seed", "world: Desert\nhero: Tanks/Hero\nseed: -3\nmap:\n@\n", "3:7: the seed must be a whole number from 0, not \"-3\""},
      {"unknown key", Source("@\n", "  colour: red\n"),
       "4:3: unknown header key \"colour\" (world, hero, seed, health, camera, coop, objects, solid, breakable, weapons, spawner g…k, map)"},
      {"no health", Source("@\n", "health: 0\n"), "4:9: health must be a whole number from 1 to 99, not \"0\""},
      {"health past any tank's", Source("@\n", "health: 100\n"), "4:9: health must be a whole number from 1 to 99, not \"100\""},
      {"health not a number", Source("@\n", "health: lots\n"), "4:9: health must be a whole number from 1 to 99, not \"lots\""},
      {"health for a hero with no tank", Source("@\n", "health: 3\n"), "4:9: the hero \"Tanks/Hero\" has no tank whose health the level could set"},
      {"a prop in a world without one", Source("@%\n"),
       "5:2: the world \"Desert\" has no Prop (no Arena/Worlds/Desert/Prop.json in content/templates)"},
      {"key twice", Source("@\n", "seed: 9\n"), "4:1: \"seed\" is set twice (first on line 3)"},
      {"no seed", "world: Desert\nhero: Tanks/Hero\nmap:\n@\n", "3:1: no \"seed:\" in the header (the seed of the level's random tiles)"},
      {"no map", "world: Desert\nhero: Tanks/Hero\nseed: 1\n", "4:1: no \"map:\" in the header (the map, on the lines after \"map:\")"},
      {"empty map", Source("\n\n"), "4:1: the map has no rows"},
      {"camera short of a number", Source("@\n", "camera: 1 2 3\n"), "4:9: camera takes four numbers: top bottom left right"},
      {"camera not a number", Source("@\n", "camera: 1 2 x 4\n"), "4:13: \"x\" is not a number"},
      {"missing objects file", Source("@\n", "objects: Nowhere.json\n"), "4:10: "},
      {"objects outside the level folder", Source("@\n", "objects: ../project.json\n"), "4:10: "},
      {"second objects file missing", Source("@\n", "objects: Extras.json Nowhere.json\n"), "4:22: "},
      {"included object of no template", Source("@\n", "objects: Missing.json\n"),
       "4:10: unknown template \"Battle/Nowhere\" (no such file in content/templates)"},
      {"a collider a wall cannot reach", Source("@##\n", "solid: Arena/Tiles/Buried\n"),
       "6:2: the template \"Arena/Tiles/Buried\" keeps its first collider on \"Core\", below its root, where a wall cannot switch it off"},
  };
  for (const auto& c : cases) {
    // The message after << is evaluated only when the check fails, so the second compile costs
    // nothing in a passing run.
    EXPECT_EQ(Failure(c.source).rfind(c.failure, 0), 0u) << c.name << ": " << Failure(c.source);
  }
}

// A co-op arena with waves: the header's lines say what each spawner releases.
std::string CoopSource(const std::string& map, const std::string& header) {
  return "world: Desert\nhero: Tanks/HeroCoop\nseed: 7\ncoop: yes\nobjects: Exchanger.json\n" + header + "map:\n" + map;
}

// Spawner g sets every part and h only its enemies, so one scene shows both the written values and
// those left to the template.
constexpr const char* kTwoSpawners =
    "spawner g: enemies EnemiesCoop/EnemyCoop 3 4.0, EnemiesCoop/EnemyCurveCoop 1 6.5; max 8; health 60; first 2\n"
    "spawner h: enemies EnemiesCoop/EnemyCoop 1 3\n";

// The room tells the arena's objects apart by their views' ids, the same on both clients: every
// networked object the map places takes the next from 10, in reading order.
TEST_F(LevelCompilerTest, ACoopArenasSpawnersChainInLetterOrderFromTheExchangersGo) {
  // The letters are placed against their order on purpose: h comes first in the map, yet the chain
  // must run from g to h. The ids do follow the map, so h gets 10, the crate 11, the health 12 and
  // g 13.
  json scene = Compile(CoopSource("@h.$\n!.g@\n", std::string(kTwoSpawners) + "weapons: Triple 3 1 0.5, Power 1 2 1.25\n"));
  const json& first = Named(scene, "SpawnCoop-g");
  EXPECT_EQ(first["template"], "Coop/SpawnCoop");
  // The whole override is compared, so a missing or surplus key fails. Each enemy's chance and
  // delay land at the same index of two parallel lists, and 4.0 equals 4 because json compares
  // numbers by value.
  EXPECT_EQ(first["override"]["SpawnCoop"],
            (json{{"enemies", {{{"resource", "EnemiesCoop/EnemyCoop"}}, {{"resource", "EnemiesCoop/EnemyCurveCoop"}}}},
                  {"chances", {3, 1}},
                  {"spawnDelays", {4, 6.5}},
                  {"maxEnemies", 8},
                  {"countHealth", 60},
                  {"firstSpawnDelay", 2},
                  {"nextSpawn", {{"object", "SpawnCoop-h"}, {"component", "SpawnCoop"}}}}));
  // With nothing after it, h has no nextSpawn key at all; max, health and first are left out in
  // the same way.
  EXPECT_EQ(Named(scene, "SpawnCoop-h")["override"]["SpawnCoop"],
            (json{{"enemies", {{{"resource", "EnemiesCoop/EnemyCoop"}}}}, {"chances", {1}}, {"spawnDelays", {3}}}))
      << "the last spawner ends the chain and keeps its template's own values";
  // The exchanger is pointed at the first letter's spawner, not at the first one in the map. The
  // link names a component as well as an object.
  EXPECT_EQ(Named(scene, "MessageExchanger")["components"][1]["firstSpawn"], (json{{"object", "SpawnCoop-g"}, {"component", "SpawnCoop"}}));
  // The line lists weapon by weapon, but the component takes one list per property, so the entries
  // are turned on their side: chances 3 and 1, slots 1 and 2, reloads 0.5 and 1.25. The order must
  // be the same in all four lists.
  EXPECT_EQ(Named(scene, "WeaponCrate-1")["override"]["Weapon"],
            (json{{"bullets", {"Triple", "Power"}}, {"chances", {3, 1}}, {"countBulletsIndependents", {1, 2}}, {"reloadDurations", {0.5, 1.25}}}));
  EXPECT_EQ(Named(scene, "Healthy-1")["template"], "Healthy");

  const struct {
    const char* name;
    int id;
  } views[] = {{"SpawnCoop-h", 10}, {"WeaponCrate-1", 11}, {"Healthy-1", 12}, {"SpawnCoop-g", 13}};
  for (const auto& v : views) EXPECT_EQ(Named(scene, v.name)["override"]["NetworkView"]["authoredId"], v.id) << v.name;
  EXPECT_FALSE(Named(scene, "WeaponCrate-1")["override"].contains("SpawnCoop"));
  // A new compile starts counting from 10 again. The override holds the id and nothing else, so
  // the template's weapons are not overwritten by empty lists.
  EXPECT_EQ(Named(Compile(CoopSource("@$@\n", "")), "WeaponCrate-1")["override"], (json{{"NetworkView", {{"authoredId", 10}}}}))
      << "a crate with no weapons line keeps its template's table";
}

TEST_F(LevelCompilerTest, ABadSpawnerOrWeaponLineIsNamedByLineAndColumn) {
  const std::string one = "spawner g: enemies EnemiesCoop/EnemyCoop 1 2\n";
  const struct {
    const char* name;
    std::string source;
    // Mistakes in a header line point at the word itself: the enemy's name starts at column 20 and
    // is 21 characters long, so its chance is at 42 and its delay at 44. Mistakes that need the
    // map point at the cell. The ids run from 10 to 99, which is 90 objects; after two starts, the
    // 91st crosses that limit at column 93.
    const char* failure;
  } cases[] = {
      {"spawner without a line", CoopSource("@g@\n", ""), "7:2: spawner 'g' has no \"spawner g:\" line in the header to say what it releases"},
      {"line without a spawner", CoopSource("@g@\n", one + "spawner h: enemies EnemiesCoop/EnemyCoop 1 2\n"),
       "7:1: \"spawner h:\" names no spawner: there is no 'h' in the map"},
      {"a gap in the letters", CoopSource("@gi@\n", one + "spawner i: enemies EnemiesCoop/EnemyCoop 1 2\n"),
       "9:3: spawner 'i' without 'h': the chain opens in letter order from 'g'"},
      {"no first spawner", CoopSource("@h@\n", "spawner h: enemies EnemiesCoop/EnemyCoop 1 2\n"),
       "8:2: spawner 'h' without 'g': the chain opens in letter order from 'g'"},
      {"second spawner of a letter", CoopSource("@g@g\n", one), "8:4: a second spawner 'g' (the first is at 8:2)"},
      {"unknown enemy", CoopSource("@g@\n", "spawner g: enemies EnemiesCoop/Nope 1 2\n"),
       "6:20: unknown enemy \"EnemiesCoop/Nope\" (no such file in content/resources, where the room makes enemies from)"},
      {"enemy the room cannot make", CoopSource("@g@\n", "spawner g: enemies EnemiesCoop/EnemyCoop 1 2, Plain 1 2\n"),
       "6:47: the enemy \"Plain\" has no NetworkView, so the room cannot make it"},
      {"spawner by a wall", CoopSource("@...g...@\n.........\n....#....\n", one),
       "8:5: spawner 'g' has a tile 2 cells away (at 10:5): its spawn pads need 3 cells of open ground on each side"},
      {"spawner letter past k", CoopSource("@@\n", "spawner q: enemies EnemiesCoop/EnemyCoop 1 2\n"),
       "6:1: a spawner is named by one letter from g to k, as in \"spawner g:\", not \"spawner q\""},
      {"enemy short of its delay", CoopSource("@g@\n", "spawner g: enemies EnemiesCoop/EnemyCoop 3\n"),
       "6:20: an enemy is \"template chance delay\", as in \"EnemiesCoop/EnemyCoop 3 4.0\", not \"EnemiesCoop/EnemyCoop 3\""},
      {"chance not a number", CoopSource("@g@\n", "spawner g: enemies EnemiesCoop/EnemyCoop x 2\n"),
       "6:42: a chance must be a whole number from 0, not \"x\""},
      {"delay below 0", CoopSource("@g@\n", "spawner g: enemies EnemiesCoop/EnemyCoop 1 -2\n"),
       "6:44: a spawn delay must be a number of seconds from 0, not \"-2\""},
      {"unknown part", CoopSource("@g@\n", "spawner g: enemies EnemiesCoop/EnemyCoop 1 2; colour red\n"),
       "6:47: unknown part \"colour\" of a spawner (enemies, max, health, first)"},
      {"part twice", CoopSource("@g@\n", "spawner g: enemies EnemiesCoop/EnemyCoop 1 2; max 2; max 3\n"),
       "6:54: \"max\" is set twice in this line"},
      {"part with no value", CoopSource("@g@\n", "spawner g: enemies EnemiesCoop/EnemyCoop 1 2; first\n"), "6:47: \"first\" needs a value"},
      {"no enemies", CoopSource("@g@\n", "spawner g: max 3\n"), "6:12: spawner g names no enemies (\"enemies template chance delay, …\")"},
      {"no enemies at most", CoopSource("@g@\n", "spawner g: enemies EnemiesCoop/EnemyCoop 1 2; max 0\n"),
       "6:51: max must be a whole number from 1, not \"0\""},
      {"health past a spawner's", CoopSource("@g@\n", "spawner g: enemies EnemiesCoop/EnemyCoop 1 2; health 10000\n"),
       "6:54: health must be a whole number from 1 to 9999, not \"10000\""},
      {"spawner in a campaign level", Source("@g\n", one), "6:2: 'g' is networked: it belongs in a co-op arena (\"coop: yes\")"},
      {"crate in a campaign level", Source("@$\n"), "5:2: '$' is networked: it belongs in a co-op arena (\"coop: yes\")"},
      {"no exchanger to open the chain", "world: Desert\nhero: Tanks/HeroCoop\nseed: 7\ncoop: yes\n" + one + "map:\n@g@\n",
       "7:2: no MessageExchanger among the \"objects:\" files to open spawner 'g' with its \"Go\""},
      {"unknown weapon", CoopSource("@$@\n", "weapons: Triple 3 1 0.5, Laser 1 1 1\n"),
       "6:26: unknown weapon \"Laser\" (OneBounce, Triple, Curve, FireBall, Power, MachineGun, Frisbee)"},
      {"weapon short of its reload", CoopSource("@$@\n", "weapons: Triple 3 1\n"),
       "6:10: a weapon is \"type chance slots reload\", as in \"Triple 3 1 0.5\", not \"Triple 3 1\""},
      {"weapon with no slots", CoopSource("@$@\n", "weapons: Triple 3 0 0.5\n"), "6:19: the reload slots must be a whole number from 1, not \"0\""},
      {"weapon that never reloads", CoopSource("@$@\n", "weapons: Triple 3 1 0\n"), "6:21: a reload must be a number of seconds above 0, not \"0\""},
      {"weapons with no crate", CoopSource("@@\n", "weapons: Triple 3 1 0.5\n"), "6:1: \"weapons:\" but no weapon crate '$' in the map"},
      {"more networked objects than view ids", CoopSource("@@" + std::string(91, '!') + "\n", ""),
       "7:93: more than 90 networked objects in one map"},
  };
  for (const auto& c : cases) {
    // Each source is compiled by itself, so one wrong message doesn't hide the others, and the
    // case's name tells which one failed.
    EXPECT_EQ(Failure(c.source).rfind(c.failure, 0), 0u) << c.name << ": " << Failure(c.source);
  }
}

// The tool as the build runs it: a bad source stops the build with its message and leaves no scene.
TEST(LevelcTool, ABadSourceFailsTheBuildAndWritesNothing) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "levelc-tool-test";
  // Clears what an interrupted run may have left, since an old Bad.json would fail the last check.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "out");
  // Each stream is a temporary that closes at the end of its statement, so the file is fully
  // written before the tool reads it.
  std::ofstream(folder / "Good.level") << Source("#@#\n");
  std::ofstream(folder / "Bad.level") << Source("#@#\n#Q#\n");
  std::string command = std::string(LEVELC_BINARY) + " --content " + kFixtures.string() + " --sounds " + folder.string() +
                        " --out " + (folder / "out").string() + " ";
  // The good source goes first, with the same options: it shows that the command itself works, so
  // the later failure can only come from the source.
  RunResult good = RunProgram(command + (folder / "Good.level").string());
  EXPECT_EQ(good.status, 0) << good.output;
  EXPECT_TRUE(std::filesystem::exists(folder / "out" / "Good.json"));
  RunResult bad = RunProgram(command + (folder / "Bad.level").string());
  EXPECT_EQ(bad.status, 1);
  // The whole output is compared, so the tool may print nothing else, and it names the file
  // without its folder.
  EXPECT_EQ(bad.output, "Bad.level:6:2: unknown cell 'Q' (content/levels/README.md lists the cells)\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "out" / "Bad.json"));
  // The checks above are all EXPECTs, which let the test go on after a failure, so the folder is
  // removed then too.
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace grombolt

/*
 * Builds walls, tiles and texture repeats directly through their classes, with no level source in
 * between, and checks the objects that come out. The fixture opens a world on the test content,
 * whose templates supply the tiles. Most tests set up a Wall or TileElement, let it fill an
 * object, then read that object's children, box and switched-off components. Random draws continue
 * from one build to the next within a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ComponentCatalog.h"
#include "engine/ComponentRegistry.h"
#include "engine/ProjectSettings.h"
#include "engine/TemplateLibrary.h"
#include "game/arena/TileElement.h"
#include "game/arena/TilingScaler.h"
#include "game/arena/Wall.h"

namespace grombolt {
namespace {

const std::filesystem::path kFixtures = LEVELC_TEST_CONTENT;

// The level-building classes on the tiles of the fixture content: "Arena/TileSolid" lays out a
// "Arena/Tiles/Stone" body (its collider on its root) with a shadow; "Arena/Tiles/Buried" keeps its
// collider on a child.
class LevelBuildingTest : public ::testing::Test {
 protected:
  // The settings must be complete before they are moved into the world. The components go into
  // that world's own registry, and before a test asks for a template.
  LevelBuildingTest() {
    WorldSettings settings;
    settings.contentFolder = kFixtures;
    settings.project = ProjectSettings::Load(kFixtures / "project.json");
    world = std::make_unique<World>(std::move(settings));
    ComponentCatalog::RegisterAll(world->registry());
  }

  Template Named(const std::string& path) { return world->templates().Get(path, TemplateSource::Templates); }

  // An engaged box, even a default one, asks the wall to size it and to switch off the tiles'
  // colliders; an empty one leaves the tiles as they are.
  LevelObject BuiltWall(const Wall& wall, bool withBox) {
    LevelObject built = LevelObject::CopyOf("Wall", {});
    if (withBox) built.box = LevelObject::Box{};
    wall.RefreshView(built, random);
    return built;
  }

  std::unique_ptr<World> world;
  // Made anew with the fixture, so a test's draws don't depend on which tests ran before it.
  Random random{3};
};

TEST_F(LevelBuildingTest, AWallsBoxSpansItsRowWhateverTilesItHas) {
  // The expected width is count times tile width and the centre's X is count less one: three tiles
  // 3 wide give 9 and 2, although the middle tile stands at 3.
  const struct {
    const char* name;
    int countTiles;
    float tileWidth;
    bool withTemplates;
    Vector3 size;
    Vector3 center;
  } cases[] = {
      {"five default tiles", 5, 2, true, {10, 2, 2}, {4, 1, 0}},
      {"no templates to build from", 5, 2, false, {10, 2, 2}, {4, 1, 0}},
      {"a single tile", 1, 2, true, {2, 2, 2}, {0, 1, 0}},
      // The centre follows the tile count alone: the middle of the row only for the usual width.
      {"wider tiles", 3, 3, true, {9, 2, 2}, {2, 1, 0}},
      {"too many tiles are held to fifty", 80, 2, true, {100, 2, 2}, {49, 1, 0}},
  };
  for (const auto& c : cases) {
    Wall wall;
    wall.countTiles = c.countTiles;
    wall.tileWidth = c.tileWidth;
    if (c.withTemplates) wall.middleElements = {Named("Arena/TileSolid")};
    LevelObject built = BuiltWall(wall, true);
    ASSERT_TRUE(built.box) << c.name;
    EXPECT_EQ(built.box->size, c.size) << c.name;
    EXPECT_EQ(built.box->center, c.center) << c.name;
    EXPECT_TRUE(built.box->enabled) << c.name;
    // Without templates there are no children, yet the box is still sized for the row.
    std::size_t tiles = c.withTemplates ? static_cast<std::size_t>(std::min(c.countTiles, Wall::kMostTiles)) : 0;
    ASSERT_EQ(built.children.size(), tiles) << c.name;
    for (std::size_t i = 0; i < tiles; ++i) {
      EXPECT_EQ(built.children[i].position, (Vector3{c.tileWidth * static_cast<float>(i), 1, 0})) << c.name << " tile " << i;
    }
  }
}

TEST_F(LevelBuildingTest, UnderAWallsBoxEachTilesOwnColliderIsOff) {
  Wall wall;
  wall.countTiles = 3;
  wall.middleElements = {Named("Arena/TileSolid")};
  for (bool withBox : {true, false}) {
    // Looping over a member of the returned object keeps that whole object alive until the loop
    // ends.
    for (const LevelObject& tile : BuiltWall(wall, withBox).children) {
      EXPECT_EQ(tile.source.path(), "Arena/TileSolid");
      EXPECT_TRUE(tile.disabledComponents.empty()) << "the tile's own root has no collider";
      ASSERT_EQ(tile.children.size(), 2u);
      const LevelObject& body = tile.children[0];
      EXPECT_EQ(body.source.path(), "Arena/Tiles/Stone");
      EXPECT_EQ(body.disabledComponents, withBox ? std::vector<std::string>{"BoxCollider"} : std::vector<std::string>{})
          << (withBox ? "the wall's box stands for the body's collider" : "without a box the tile keeps its own");
    }
  }
}

// The wall records the name of the child that holds the collider and still builds the tile;
// turning that name into an error is left to the caller.
TEST_F(LevelBuildingTest, AColliderBelowATemplatesRootIsReportedNotSilentlyKept) {
  Wall wall;
  wall.countTiles = 1;
  wall.middleElements = {Named("Arena/Tiles/Buried")};
  LevelObject built = BuiltWall(wall, true);
  ASSERT_EQ(built.children.size(), 1u);
  EXPECT_EQ(built.children[0].unreachableCollider, "Core");
}

TEST_F(LevelBuildingTest, RefreshingAWallReplacesWhatItBuiltBefore) {
  Wall wall;
  wall.countTiles = 4;
  wall.middleElements = {Named("Arena/TileSolid")};
  LevelObject built = BuiltWall(wall, true);
  wall.countTiles = 2;
  wall.RefreshView(built, random);
  // Appending instead of replacing would leave six children here.
  EXPECT_EQ(built.children.size(), 2u);
}

TEST_F(LevelBuildingTest, ATileTurnsItsBodyByQuarterTurnsOnlyAboutTheAxesItMay) {
  TileElement element;
  element.tile = Named("Arena/Tiles/Stone");
  element.shadow = Named("Arena/Tiles/Shadow");
  const struct {
    bool x, y, z;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, true}, {false, false, false}};
  const std::set<float> quarterTurns{0, 90, 180, 270};
  for (const auto& c : cases) {
    element.needRandomRotationX = c.x;
    element.needRandomRotationY = c.y;
    element.needRandomRotationZ = c.z;
    std::set<float> seen[3];
    // If the four turns are equally likely, 64 draws miss one of them about four times in a
    // hundred million, so a full set can be demanded.
    for (int i = 0; i < 64; ++i) {
      LevelObject tile = LevelObject::CopyOf("Tile", {});
      element.RefreshWithIndex(tile, random);
      ASSERT_EQ(tile.children.size(), 2u);
      EXPECT_EQ(tile.children[1].source.path(), "Arena/Tiles/Shadow");
      EXPECT_EQ(tile.children[1].position, TileElement::kShadowOffset);
      Vector3 turn = tile.children[0].rotation;
      seen[0].insert(turn.x);
      seen[1].insert(turn.y);
      seen[2].insert(turn.z);
    }
    bool allowed[3] = {c.x, c.y, c.z};
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_EQ(seen[axis], allowed[axis] ? quarterTurns : std::set<float>{0}) << "axis " << axis;
    }
  }
}

TEST_F(LevelBuildingTest, ATextureRepeatCoversItsTilingInScaleUnits) {
  // The texture scale is the object's own scale divided by the repeat: 10 / 5 = 2 and 20 / 5 = 4.
  // With fromParent the repeat is first divided by the parent's scale, 5 / 2 = 2.5 and 5 / 4 =
  // 1.25, which gives 4 and 16; without it the parent's scale changes nothing.
  const struct {
    bool fromParent;
    Vector2 own;
    Vector2 parent;
    Vector2 repeat;
    Vector2 textureScale;
  } cases[] = {
      {false, {10, 20}, {1, 1}, {5, 5}, {2, 4}},
      {false, {10, 20}, {2, 4}, {5, 5}, {2, 4}},
      {true, {10, 20}, {2, 4}, {2.5f, 1.25f}, {4, 16}},
  };
  for (const auto& c : cases) {
    TilingScaler scaler;
    scaler.fromParent = c.fromParent;
    Vector2 textureScale = scaler.RefreshView(c.own, c.parent);
    EXPECT_EQ((Vector2{scaler.x, scaler.y}), c.repeat);
    EXPECT_EQ(textureScale, c.textureScale);
  }
}

}  // namespace
}  // namespace grombolt

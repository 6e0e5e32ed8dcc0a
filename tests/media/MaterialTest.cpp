/*
 * Checks how looks are shared between renderers and read from disk. Renderers that name the same
 * material draw one object held by the world's MaterialLibrary, until material() gives a renderer
 * a copy of its own. A library can also be filled by Load from a materials.json in a folder, which
 * throws a ContentError for a field it can't take.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MediaWorld.h"
#include "engine/ContentError.h"
#include "media/render/MaterialLibrary.h"
#include "media/render/MeshRenderer.h"

namespace grombolt {
namespace {

namespace fs = std::filesystem;

// Two pools of water share one material; a tiled wall took a copy of it for itself.
TEST(MaterialTest, ChangingASharedMaterialChangesEveryUserButNotACopy) {
  MediaWorld media;
  media.Read(R"([{"name": "Pool1", "components": [{"kind": "MeshRenderer", "mesh": "Plane", "material": "Water"}]},
                {"name": "Pool2", "components": [{"kind": "MeshRenderer", "mesh": "Plane", "material": "Water"}]},
                {"name": "Wall", "components": [{"kind": "MeshRenderer", "material": "Water"}]}])");
  auto& wall = media.Get<MeshRenderer>("Wall");
  // The copy is made here, before the shared material changes below, so its offset staying {0, 0}
  // shows that later edits don't reach it.
  wall.material().textureScale = {4, 2};
  Material& water = media.Get<MeshRenderer>("Pool1").sharedMaterial();
  water.textureOffset = {0.25f, 0.5f};
  water.texture = "Textures/Water.png";

  for (const char* pool : {"Pool1", "Pool2"}) {
    const Material& drawn = media.Get<MeshRenderer>(pool).drawnMaterial();
    EXPECT_EQ(drawn.textureOffset, (Vector2{0.25f, 0.5f})) << pool;
    EXPECT_EQ(drawn.texture, "Textures/Water.png") << pool;
  }
  EXPECT_EQ(&MaterialLibrary::Of(*media.world).Shared("Water"), &water);
  const Material& own = wall.drawnMaterial();
  EXPECT_EQ(own.textureScale, (Vector2{4, 2}));
  EXPECT_EQ(own.textureOffset, (Vector2{0, 0}));
  EXPECT_EQ(own.name, "Water (Instance)");
  // The wall's {4, 2} did not leak back into the material it was copied from.
  EXPECT_EQ(water.textureScale, (Vector2{1, 1}));
}

TEST(MaterialTest, TheMaterialsFileGivesLooksAndItsErrorsNameTheMaterialAndField) {
  fs::path folder = fs::temp_directory_path() / "grombolt-materials-test";
  fs::create_directories(folder);
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // Load reads it.
  std::ofstream(folder / "materials.json") << R"({"Water": {"color": [0.2, 0.4, 0.9], "textureScale": [3, 3], "unlit": true,
                                                  "transparent": true}})";
  MaterialLibrary library;
  library.Load(folder);
  const Material& water = library.Shared("Water");
  EXPECT_FLOAT_EQ(water.color.b, 0.9f);
  EXPECT_EQ(water.textureScale, (Vector2{3, 3}));
  EXPECT_TRUE(water.unlit);
  EXPECT_TRUE(water.transparent);

  // First a known field with a value of the wrong type, then a field name the loader doesn't know.
  const std::pair<const char*, const char*> bad[] = {
      {R"({"Water": {"textureScale": "big"}})", "textureScale"},
      {R"({"Water": {"colour": [1, 0, 0]}})", "colour"},
  };
  for (auto [text, field] : bad) {
    std::ofstream(folder / "materials.json") << text;
    try {
      MaterialLibrary().Load(folder);
      ADD_FAILURE() << text << " was accepted";
    } catch (const ContentError& e) {
      EXPECT_NE(e.file().find("materials.json"), std::string::npos);
      EXPECT_EQ(e.objectPath(), "Water");
      EXPECT_EQ(e.field(), field);
    }
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace grombolt

/*
 * Loads levels that the build compiled and checks what the running world makes of them: colliders,
 * materials, links between objects, and chains of events played out over frames. The CompiledLevel
 * tests go through Load, which steps the first frames and checks the log before a test looks
 * anything up. The last test needs no compiled level; it writes small scene folders of its own to
 * check the order in which they are searched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BattleWorld.h"
#include "engine/ContentError.h"
#include "engine/Log.h"
#include "game/arena/ButtonForGates.h"
#include "game/arena/Gate.h"
#include "game/arena/Teleport.h"
#include "game/arena/TileDestroy.h"
#include "game/projectiles/Barrel.h"
#include "media/render/MeshRenderer.h"
#include "physics/BoxCollider.h"
#include "physics/NavigationWorld.h"

namespace grombolt {
namespace {

// A level as the build compiled it, loaded as the game loads it: its first frames without an
// error, and the navigation mesh its walkers need.
class CompiledLevel : public ::testing::Test {
 protected:
  void Load(const std::string& scene) {
    battle.world->scenes().LoadNow(scene);
    battle.Step(2);
    EXPECT_FALSE(log.Contains("[error]"));
    EXPECT_TRUE(NavigationWorld::Of(*battle.world).EnsureMesh());
  }

  // Declared before the world, so that it is already capturing while the world is built and
  // outlives it.
  LogCapture log;
  BattleWorld battle;
};

TEST_F(CompiledLevel, TheSandboxHasItsWallsUnderOneBoxEach) {
  Load("Sandbox");
  Object* wall = battle.world->Find("Wall-1");
  ASSERT_NE(wall, nullptr);
  ASSERT_NE(wall->GetComponent<BoxCollider>(), nullptr);
  EXPECT_TRUE(wall->GetComponent<BoxCollider>()->isEnabled());
  // 23 tiles of 2 units each make the length of 46.
  EXPECT_EQ(wall->GetComponent<BoxCollider>()->size, (Vector3{46, 2, 2})) << "the top row of the yard, 23 tiles";
  // The search includes the wall's own box, which is skipped. The tiles' boxes must be off, or the
  // wall would collide as 23 boxes on top of the one.
  for (const BoxCollider* tile : wall->GetComponentsInChildren<BoxCollider>()) {
    if (tile != wall->GetComponent<BoxCollider>()) {
      EXPECT_FALSE(tile->isEnabled()) << tile->object().name();
    }
  }
  EXPECT_NE(battle.world->Find("HeroTank"), nullptr);
  auto& floor = battle.Get<MeshRenderer>("Ground/Floor");
  EXPECT_EQ(floor.drawnMaterial().textureScale, (Vector2{0.92f, 0.92f})) << "46 by 46 units, a repeat every 5 of its scale";
  // The scale is changed on a copy; changing the shared material would rescale every other object
  // drawn with it.
  EXPECT_EQ(floor.sharedMaterial().textureScale, (Vector2{1, 1})) << "on the floor's own copy of its material";
}

// The proving ground has every kind of enemy and the arena's moving parts, linked as the map
// draws them, and its gate opens when the player's tank drives onto the button.
TEST_F(CompiledLevel, TheProvingGroundHoldsEveryEnemyAndItsGateOpensFromTheButton) {
  Load("Proving");
  for (const char* placed : {"EnemyTank1-1", "EnemyTank2-1", "EnemyTank3-1", "EnemyTank-1", "EnemyHiding-1", "Turel-1",
                             "Boss-1", "Dron-1", "EnemyHoming-1", "Barrel-5", "Mine-1", "Liquid-1", "Rock-1"}) {
    EXPECT_NE(battle.world->Find(placed), nullptr) << placed;
  }
  EXPECT_FALSE(battle.world->FindAll<TileDestroy>().empty()) << "breakable walls";
  auto& in = battle.Get<Teleport>("Teleport-1");
  auto& out = battle.Get<Teleport>("Teleport-2");
  // Compared by address: each teleport must lead to the other one, not merely to some teleport.
  EXPECT_EQ(in.linkTeleport.get(), &out);
  EXPECT_EQ(out.linkTeleport.get(), &in);
  auto& button = battle.Get<ButtonForGates>("GateButton-1");
  auto& gate = battle.Get<Gate>("Gate-1");
  // Asserted, as the next line indexes the list.
  ASSERT_EQ(button.gates.size(), 1u);
  EXPECT_EQ(button.gates[0].get(), &gate);
  // The tank is put on the button instead of being driven there; the frames that follow have to
  // notice the contact and open the gate.
  battle.Find("HeroTank").transform().SetPosition(button.transform().position());
  EXPECT_TRUE(battle.StepUntil([&] { return gate.isOpen; }, 1));
}

TEST_F(CompiledLevel, TheProvingGroundsBarrelsGoOffOneAfterAnother) {
  Load("Proving");
  // Only the first barrel is set off by hand, so the last one can vanish only if the explosions
  // pass along the row.
  battle.Get<Barrel>("Barrel-1").Boom();
  EXPECT_TRUE(battle.StepUntil([&] { return battle.world->Find("Barrel-5") == nullptr; }, 3)) << "the chain reaches its end";
}

// Hand-made scenes in content/scenes come first; the compiled folder is searched after it.
TEST(SceneFolders, TheContentsScenesComeBeforeTheCompiledOnes) {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "compiled-scene-test";
  // The folder's name is fixed, so whatever an interrupted run left there is cleared first.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "content" / "scenes");
  std::filesystem::create_directories(folder / "compiled");
  // "Neither" is listed in the project but gets no file, so that loading it fails in the search of
  // the folders.
  std::ofstream(folder / "content" / "project.json") << R"({"scenes": ["Both", "CompiledOnly", "Neither"]})";
  std::ofstream(folder / "content" / "scenes" / "Both.json") << R"({"objects": [{"name": "HandMade"}]})";
  // The same scene name with a differently named object, so that the object found tells which
  // folder the scene came from.
  std::ofstream(folder / "compiled" / "Both.json") << R"({"objects": [{"name": "Compiled"}]})";
  std::ofstream(folder / "compiled" / "CompiledOnly.json") << R"({"objects": [{"name": "Compiled"}]})";
  WorldSettings settings;
  settings.contentFolder = folder / "content";
  settings.compiledSceneFolder = folder / "compiled";
  settings.project = ProjectSettings::Load(settings.contentFolder / "project.json");
  World world(settings);
  world.scenes().LoadNow("Both");
  EXPECT_NE(world.Find("HandMade"), nullptr);
  world.scenes().LoadNow("CompiledOnly");
  EXPECT_NE(world.Find("Compiled"), nullptr);
  // Caught by hand rather than with EXPECT_THROW, to look at the file the error names. The
  // ADD_FAILURE covers a load that does not throw.
  try {
    world.scenes().LoadNow("Neither");
    ADD_FAILURE() << "a scene in no folder loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), (folder / "content" / "scenes" / "Neither.json").string()) << "named where hand-made scenes live";
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace grombolt

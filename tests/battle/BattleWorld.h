#pragma once

#include <filesystem>
#include <string>

#include "HeadlessWorld.h"
#include "app/ComponentCatalog.h"
#include "engine/ComponentRegistry.h"

namespace grombolt {

// A headless world on the game's own content (project settings, templates, resources, the scenes
// compiled from its levels) with every
// component kind of the game, from the same catalog the binary uses.
class BattleWorld : public HeadlessWorld {
 public:
  explicit BattleWorld(std::filesystem::path dataFolder = {})
      : HeadlessWorld(GameSettings(GROMBOLT_CONTENT_DIR, std::move(dataFolder)), GROMBOLT_TEST_SOUND_DIR) {
    ComponentCatalog::RegisterAll(world->registry());
  }

  static WorldSettings GameSettings(const std::filesystem::path& content, std::filesystem::path dataFolder) {
    WorldSettings settings;
    settings.contentFolder = content;
    settings.compiledSceneFolder = GROMBOLT_COMPILED_SCENE_DIR;
    settings.project = ProjectSettings::Load(content / "project.json");
    settings.dataFolder = std::move(dataFolder);
    return settings;
  }
};

// The camera of the battle scenes, above the +X side looking down.
inline constexpr const char* kBattleCamera =
    R"({"name": "Camera", "position": [22.8, 50.8, 0], "rotation": [65.8, -90, 0], "components": [{"kind": "Camera", "fieldOfView": 26}]})";

}  // namespace grombolt

#pragma once

#include <memory>
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/ContentReader.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game/GameComponents.h"
#include "media/Media.h"
#include "media/MediaComponents.h"
#include "physics/PhysicsComponents.h"

namespace grombolt {

// A headless world on the game's own content (project settings, templates, resources) with
// physics and media, into which a test reads objects from inline JSON and which it steps at
// 1/50 s a frame, one physics step each.
class BattleWorld {
 public:
  static constexpr float kFrame = 0.02f;

  explicit BattleWorld(std::filesystem::path dataFolder = {}) {
    ComponentRegistry& registry = ComponentRegistry::Global();
    RegisterPhysicsComponents(registry);
    RegisterMediaComponents(registry);
    RegisterGameComponents(registry);
    WorldSettings settings;
    settings.contentFolder = GROMBOLT_CONTENT_DIR;
    settings.project = ProjectSettings::Load(settings.contentFolder / "project.json");
    settings.dataFolder = std::move(dataFolder);
    world = std::make_unique<World>(settings);
    MediaOptions options;
    options.headless = true;
    options.soundFolder = GROMBOLT_TEST_SOUND_DIR;
    Media::Install(*world, options);
  }

  void Read(const std::string& objectsJson) {
    World::CreationBatch batch(*world);
    ContentReader(*world, "inline.json").ReadScene(Json::parse(R"({"objects": )" + objectsJson + "}"), *world->scenes().activeScene());
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Step(kFrame);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
  Object& Find(const std::string& path) const { return *world->Find(path); }
  template <class T>
  T& Get(const std::string& path) const {
    return *world->Find(path)->GetComponent<T>();
  }
  std::unique_ptr<World> world;
};

// The camera of the battle scenes, above the +X side looking down, and the sun.
inline constexpr const char* kBattleCamera =
    R"({"name": "Camera", "position": [22.8, 50.8, 0], "rotation": [65.8, -90, 0], "components": [{"kind": "Camera", "fieldOfView": 26}]})";

}  // namespace grombolt

#pragma once

#include <memory>
#include <string>

#include "engine/ComponentRegistry.h"
#include "engine/ContentReader.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "media/Media.h"
#include "media/MediaComponents.h"

namespace grombolt {

// A headless world with the media systems and the sounds made at build time, which content is
// read into from inline JSON and stepped at 1/50 s a frame.
class MediaWorld {
 public:
  MediaWorld() {
    RegisterMediaComponents(ComponentRegistry::Global());
    world = std::make_unique<World>(WorldSettings{});
    MediaOptions options;
    options.headless = true;
    options.soundFolder = GROMBOLT_TEST_SOUND_DIR;
    Media::Install(*world, options);
  }

  // Throws ContentError like a scene file would.
  void Read(const std::string& objectsJson) {
    World::CreationBatch batch(*world);
    ContentReader(*world, "inline.json").ReadScene(Json::parse(R"({"objects": )" + objectsJson + "}"), *world->scenes().activeScene());
  }
  void StepSeconds(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) world->Step(kFrame);
  }
  template <class T>
  T& Get(const std::string& path) const {
    return *world->Find(path)->GetComponent<T>();
  }

  static constexpr float kFrame = 0.02f;
  std::unique_ptr<World> world;
};

}  // namespace grombolt

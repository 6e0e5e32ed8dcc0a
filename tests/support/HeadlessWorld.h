#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/ContentReader.h"
#include "engine/FieldCodec.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "media/Media.h"

namespace grombolt {

// A headless world with the media systems and the sounds made at build time, which content is
// read into from inline JSON and which is stepped at 1/50 s a frame, one physics step each. The
// component kinds the content names are registered by whoever makes it.
class HeadlessWorld {
 public:
  static constexpr float kFrame = 0.02f;

  HeadlessWorld(WorldSettings settings, const std::filesystem::path& soundFolder) {
    world = std::make_unique<World>(std::move(settings));
    MediaOptions options;
    options.headless = true;
    options.soundFolder = soundFolder;
    Media::Install(*world, options);
  }

  // Throws ContentError like a scene file would.
  void Read(const std::string& objectsJson) {
    World::CreationBatch batch(*world);
    ContentReader(*world, "inline.json").ReadScene(Json::parse(R"({"objects": )" + objectsJson + "}"), *world->scenes().activeScene());
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Step(kFrame);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }
  // Steps until `done` holds or `seconds` of game time have passed; answers whether it held.
  template <class F>
  bool StepUntil(F done, float seconds) {
    float end = world->time().time() + seconds;
    while (!done() && world->time().time() < end) Step();
    return done();
  }
  Object& Find(const std::string& path) const { return *world->Find(path); }
  template <class T>
  T& Get(const std::string& path) const {
    return *world->Find(path)->GetComponent<T>();
  }

  std::unique_ptr<World> world;
};

}  // namespace grombolt

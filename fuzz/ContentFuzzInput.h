#pragma once

// One input of the content reader's fuzzer, shared by the fuzz target and the test that replays its
// corpus: any bytes, read as a scene (or, when they are not one, as a template) into a fresh world
// on the engine's test content, which then takes a frame. Bad content must end as a ContentError:
// any other exception escapes to the caller, and a crash is a crash.

#include <nlohmann/json.hpp>
#include <string_view>

#include "TestComponents.h"
#include "engine/ContentError.h"
#include "engine/ContentReader.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

namespace grombolt::test {

inline void ReadContentInput(const WorldSettings& settings, std::string_view bytes) {
  nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
  if (document.is_discarded()) return;
  Journal().clear();
  World world(settings);
  RegisterTestComponents(world.registry());
  try {
    World::CreationBatch batch(world);
    ContentReader reader(world, "fuzz.json");
    if (document.is_object() && document.contains("objects")) {
      reader.ReadScene(document, *world.scenes().activeScene());
    } else {
      reader.ReadTemplate(document);
    }
  } catch (const ContentError&) {
    return;
  }
  world.Step(0.02);
}

}  // namespace grombolt::test

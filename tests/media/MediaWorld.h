#pragma once

#include "HeadlessWorld.h"
#include "engine/ComponentRegistry.h"
#include "media/MediaComponents.h"

namespace grombolt {

// A headless world without content of its own, for the media's component kinds.
class MediaWorld : public HeadlessWorld {
 public:
  MediaWorld() : HeadlessWorld(Registered(), GROMBOLT_TEST_SOUND_DIR) {}

 private:
  static WorldSettings Registered() {
    RegisterMediaComponents(ComponentRegistry::Global());
    return WorldSettings{};
  }
};

}  // namespace grombolt

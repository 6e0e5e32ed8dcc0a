#pragma once

#include "HeadlessWorld.h"
#include "engine/ComponentRegistry.h"
#include "media/MediaComponents.h"

namespace grombolt {

// A headless world without content of its own, for the media's component kinds.
class MediaWorld : public HeadlessWorld {
 public:
  MediaWorld() : HeadlessWorld(WorldSettings{}, GROMBOLT_TEST_SOUND_DIR) { RegisterMediaComponents(world->registry()); }
};

}  // namespace grombolt

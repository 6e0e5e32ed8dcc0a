#include "game/GameComponents.h"

#include "platform/engine.h"

namespace grombolt {

void RegisterGameComponents(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace grombolt

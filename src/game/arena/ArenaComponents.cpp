#include "game/arena/ArenaComponents.h"

#include "game/arena/NoRotatable.h"
#include "game/arena/StickmanRagdoll.h"
#include "platform/schema.h"

namespace grombolt {

void RegisterArenaComponents(ComponentRegistry& registry) {
  registry.Register<NoRotatable>("NoRotatable");
  registry.Register<StickmanRagdoll>("StickmanRagdoll");
}

}  // namespace grombolt

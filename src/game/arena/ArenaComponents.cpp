#include "game/arena/ArenaComponents.h"

#include "game/arena/NoRotatable.h"
#include "game/arena/StickmanRagdoll.h"
#include "game/arena/TileElement.h"
#include "game/arena/TilingScaler.h"
#include "game/arena/Wall.h"
#include "platform/schema.h"

namespace grombolt {

void RegisterArenaComponents(ComponentRegistry& registry) {
  registry.Register<NoRotatable>("NoRotatable");
  registry.Register<StickmanRagdoll>("StickmanRagdoll");
  registry.Register<TileElement>("TileElement");
  registry.Register<TilingScaler>("TilingScaler");
  registry.Register<Wall>("Wall");
}

}  // namespace grombolt

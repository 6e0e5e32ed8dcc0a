/*
 * Makes the arena's component classes known to a registry, pairing each type with a text name. It
 * keeps no state of its own and only writes to the registry it is given.
 */
#include "game/arena/ArenaComponents.h"

#include "game/arena/ButtonForGates.h"
#include "game/arena/DestroyCollider.h"
#include "game/arena/Gate.h"
#include "game/arena/Healthy.h"
#include "game/arena/HealthyArea.h"
#include "game/arena/NoRotatable.h"
#include "game/arena/PreloadAndDestroy.h"
#include "game/arena/ShadowChanger.h"
#include "game/arena/StickmanRagdoll.h"
#include "game/arena/Teleport.h"
#include "game/arena/TileDestroy.h"
#include "game/arena/TileElement.h"
#include "game/arena/TilingScaler.h"
#include "game/arena/Wall.h"
#include "game/arena/WaterAnim.h"
#include "game/arena/Weapon.h"
#include "game/arena/WorldLook.h"
#include "platform/schema.h"

namespace grombolt {

// The name is passed separately from the type, so renaming a class leaves its string as it was.
void RegisterArenaComponents(ComponentRegistry& registry) {
  registry.Register<NoRotatable>("NoRotatable");
  registry.Register<StickmanRagdoll>("StickmanRagdoll");
  registry.Register<TileDestroy>("TileDestroy");
  registry.Register<DestroyCollider>("DestroyCollider");
  registry.Register<Teleport>("Teleport");
  registry.Register<Gate>("Gate");
  registry.Register<ButtonForGates>("ButtonForGates");
  registry.Register<WaterAnim>("WaterAnim");
  registry.Register<ShadowChanger>("ShadowChanger");
  registry.Register<PreloadAndDestroy>("PreloadAndDestroy");
  registry.Register<TileElement>("TileElement");
  registry.Register<TilingScaler>("TilingScaler");
  registry.Register<Wall>("Wall");
  registry.Register<WorldLook>("WorldLook");
  // Co-op pickups.
  registry.Register<Weapon>("Weapon");
  registry.Register<Healthy>("Healthy");
  // Not a Pickup like Healthy: the zone remains after a heal and can give again once giveDelay has
  // passed, while a crate is removed when taken.
  registry.Register<HealthyArea>("HealthyArea");
}

}  // namespace grombolt

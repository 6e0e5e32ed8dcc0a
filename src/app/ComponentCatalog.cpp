/*
 * Builds the full set of component kinds by handing one registry to each module's own registration
 * function in turn. NetworkView is the exception and is registered here directly.
 */
#include "app/ComponentCatalog.h"

#include "game/arena/ArenaComponents.h"
#include "game/battle/BattleComponents.h"
#include "game/campaign/CampaignComponents.h"
#include "game/coop/CoopComponents.h"
#include "game/enemies/EnemiesComponents.h"
#include "game/frontend/FrontendComponents.h"
#include "game/projectiles/ProjectilesComponents.h"
#include "game/services/ServicesComponents.h"
#include "media/MediaComponents.h"
#include "physics/PhysicsComponents.h"
#include "platform/room.h"
#include "platform/schema.h"

namespace grombolt {

void ComponentCatalog::RegisterAll(ComponentRegistry& registry) {
  RegisterPhysicsComponents(registry);
  RegisterMediaComponents(registry);
  RegisterFrontendComponents(registry);
  RegisterCampaignComponents(registry);
  RegisterBattleComponents(registry);
  RegisterProjectilesComponents(registry);
  RegisterEnemiesComponents(registry);
  RegisterArenaComponents(registry);
  RegisterCoopComponents(registry);
  RegisterServicesComponents(registry);
  // Content refers to the kind by this string, so renaming it would break content that uses the
  // old name.
  registry.Register<room::NetworkView>("NetworkView");
}

}  // namespace grombolt

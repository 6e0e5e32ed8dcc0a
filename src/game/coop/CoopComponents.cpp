/*
 * Ties one name to one class for the co-op tanks, enemies, spawner, message exchanger and
 * matchmaking component. It keeps no state of its own: the registry passed in receives every
 * entry, so this has to run before anything looks up one of these names there.
 */
#include "game/coop/CoopComponents.h"

#include "game/coop/BotTank.h"
#include "game/coop/ConnectionManager.h"
#include "game/coop/EnemyBossCoop.h"
#include "game/coop/EnemyCoop.h"
#include "game/coop/EnemyCurveCoop.h"
#include "game/coop/EnemyDronCoop.h"
#include "game/coop/EnemyHidingCoop.h"
#include "game/coop/EnemyTurelCoop.h"
#include "game/coop/HeroCoop.h"
#include "game/coop/MessageExchanger.h"
#include "game/coop/ResurrectionCoop.h"
#include "game/coop/SpawnCoop.h"
#include "game/coop/TutorialCoop.h"
#include "platform/schema.h"

namespace grombolt {

// The strings are separate from the C++ names, so renaming a class leaves its key as it was.
void RegisterCoopComponents(ComponentRegistry& registry) {
  registry.Register<TutorialCoop>("TutorialCoop");
  registry.Register<HeroCoop>("HeroCoop");
  registry.Register<BotTank>("BotTank");
  registry.Register<MessageExchanger>("MessageExchanger");
  registry.Register<ResurrectionCoop>("ResurrectionCoop");
  // The enemies of co-op arenas, which the master owns.
  registry.Register<EnemyCoop>("EnemyCoop");
  // The drone inherits from EnemyCoop but still needs its own entry.
  registry.Register<EnemyDronCoop>("EnemyDronCoop");
  registry.Register<EnemyBossCoop>("EnemyBossCoop");
  registry.Register<EnemyTurelCoop>("EnemyTurelCoop");
  registry.Register<EnemyCurveCoop>("EnemyCurveCoop");
  registry.Register<EnemyHidingCoop>("EnemyHidingCoop");
  registry.Register<SpawnCoop>("SpawnCoop");
  // Matchmaking on the main menu.
  registry.Register<ConnectionManager>("ConnectionManager");
}

}  // namespace grombolt

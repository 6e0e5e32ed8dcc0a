#include "game/coop/CoopComponents.h"

#include "game/coop/BotTank.h"
#include "game/coop/ConnectionManager.h"
#include "game/coop/HeroCoop.h"
#include "game/coop/MessageExchanger.h"
#include "game/coop/SpawnCoop.h"
#include "game/coop/TutorialCoop.h"
#include "platform/schema.h"

namespace grombolt {

void RegisterCoopComponents(ComponentRegistry& registry) {
  registry.Register<TutorialCoop>("TutorialCoop");
  registry.Register<HeroCoop>("HeroCoop");
  registry.Register<BotTank>("BotTank");
  registry.Register<MessageExchanger>("MessageExchanger");
  registry.Register<SpawnCoop>("SpawnCoop");
  // Matchmaking on the main menu.
  registry.Register<ConnectionManager>("ConnectionManager");
}

}  // namespace grombolt

#include "game/coop/CoopComponents.h"

#include "game/coop/ConnectionManager.h"
#include "game/coop/TutorialCoop.h"
#include "platform/schema.h"

namespace grombolt {

void RegisterCoopComponents(ComponentRegistry& registry) {
  registry.Register<TutorialCoop>("TutorialCoop");
  // Matchmaking on the main menu.
  registry.Register<ConnectionManager>("ConnectionManager");
}

}  // namespace grombolt

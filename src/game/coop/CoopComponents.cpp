#include "game/coop/CoopComponents.h"

#include "game/coop/TutorialCoop.h"
#include "platform/schema.h"

namespace grombolt {

void RegisterCoopComponents(ComponentRegistry& registry) { registry.Register<TutorialCoop>("TutorialCoop"); }

}  // namespace grombolt

#include "game/frontend/FrontendComponents.h"

#include "game/frontend/LoadingScreenManager.h"
#include "game/frontend/SoundManager.h"
#include "platform/schema.h"

namespace grombolt {

void RegisterFrontendComponents(ComponentRegistry& registry) {
  registry.Register<LoadingScreenManager>("LoadingScreenManager");
  registry.Register<SoundManager>("SoundManager");
}

}  // namespace grombolt

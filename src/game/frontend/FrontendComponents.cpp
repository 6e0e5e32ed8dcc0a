#include "game/frontend/FrontendComponents.h"

#include "game/frontend/LevelCell.h"
#include "game/frontend/LoadingScreenManager.h"
#include "game/frontend/NumberLevel.h"
#include "game/frontend/SelectLevel.h"
#include "game/frontend/SelectWorld.h"
#include "game/frontend/SoundManager.h"
#include "platform/schema.h"

namespace grombolt {

void RegisterFrontendComponents(ComponentRegistry& registry) {
  registry.Register<LoadingScreenManager>("LoadingScreenManager");
  registry.Register<SoundManager>("SoundManager");
  // World and level selection, and the level title.
  registry.Register<SelectWorld>("SelectWorld");
  registry.Register<LevelCell>("LevelCell");
  registry.Register<SelectLevel>("SelectLevel");
  registry.Register<NumberLevel>("NumberLevel");
}

}  // namespace grombolt

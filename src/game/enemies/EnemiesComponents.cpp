#include "game/enemies/EnemiesComponents.h"

#include "game/enemies/TutorialTarget.h"
#include "platform/schema.h"

namespace grombolt {

void RegisterEnemiesComponents(ComponentRegistry& registry) {
  registry.Register<TutorialTarget>("TutorialTarget");
}

}  // namespace grombolt

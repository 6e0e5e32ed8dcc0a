#include "app/ComponentCatalog.h"

#include "app/demo/DemoSpawner.h"
#include "app/demo/DemoSpinner.h"
#include "app/demo/DemoSummary.h"
#include "engine/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "media/MediaComponents.h"
#include "physics/PhysicsComponents.h"

namespace grombolt {

void ComponentCatalog::RegisterAll(ComponentRegistry& registry) {
  RegisterPhysicsComponents(registry);
  registry.Register<DemoSpinner>("DemoSpinner");
  registry.Register<DemoSpawner>("DemoSpawner");
  registry.Register<DemoSummary>("DemoSummary");
  RegisterMediaComponents(registry);
  RegisterGameComponents(registry);
}

}  // namespace grombolt

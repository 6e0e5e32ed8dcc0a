#include "app/ComponentCatalog.h"

#include "app/demo/DemoSpawner.h"
#include "app/demo/DemoSpinner.h"
#include "app/demo/DemoSummary.h"
#include "engine/ComponentRegistry.h"

namespace grombolt {

void ComponentCatalog::RegisterAll(ComponentRegistry& registry) {
  registry.Register<DemoSpinner>("DemoSpinner");
  registry.Register<DemoSpawner>("DemoSpawner");
  registry.Register<DemoSummary>("DemoSummary");
}

}  // namespace grombolt

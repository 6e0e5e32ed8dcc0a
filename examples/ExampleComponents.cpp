/*
 * Fills a registry with the catalog's kinds first and then four demo kinds, each under a name
 * spelled like its class.
 */
#include "ExampleComponents.h"

#include "app/ComponentCatalog.h"
#include "demo/DemoSpawner.h"
#include "demo/DemoSpinner.h"
#include "demo/DemoSummary.h"
#include "demo/MediaDemoProbe.h"
#include "platform/schema.h"

namespace grombolt {

void RegisterExampleComponents(ComponentRegistry& registry) {
  ComponentCatalog::RegisterAll(registry);
  registry.Register<DemoSpinner>("DemoSpinner");
  registry.Register<DemoSpawner>("DemoSpawner");
  registry.Register<DemoSummary>("DemoSummary");
  registry.Register<MediaDemoProbe>("MediaDemoProbe");
}

}  // namespace grombolt

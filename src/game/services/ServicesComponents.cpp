#include "game/services/ServicesComponents.h"

#include "game/services/AnalyticsManager.h"
#include "game/services/UIAnalyticEvents.h"
#include "platform/schema.h"

namespace grombolt {

void RegisterServicesComponents(ComponentRegistry& registry) {
  // Analytics and remote configuration.
  registry.Register<AnalyticsManager>("AnalyticsManager");
  registry.Register<UIAnalyticEvents>("UIAnalyticEvents");
}

}  // namespace grombolt

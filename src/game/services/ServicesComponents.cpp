#include "game/services/ServicesComponents.h"

#include "game/services/GiftManager.h"
#include "platform/engine.h"
#include "platform/schema.h"

namespace grombolt {

void RegisterServicesComponents(ComponentRegistry& registry) {
  registry.Register<GiftManager>("GiftManager");
}

}  // namespace grombolt

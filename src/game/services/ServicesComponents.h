#pragma once

namespace grombolt {

class ComponentRegistry;

// The game's use of the platform services: analytics and remote configuration.
void RegisterServicesComponents(ComponentRegistry& registry);

}  // namespace grombolt

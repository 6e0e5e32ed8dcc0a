#pragma once

namespace grombolt {

class ComponentRegistry;

// The component kinds of the game's use of the platform services.
void RegisterServicesComponents(ComponentRegistry& registry);

}  // namespace grombolt

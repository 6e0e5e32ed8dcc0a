#pragma once

namespace grombolt {

class ComponentRegistry;

// The component kinds of the platform services.
void RegisterServicesComponents(ComponentRegistry& registry);

}  // namespace grombolt

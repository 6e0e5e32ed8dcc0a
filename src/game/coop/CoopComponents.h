#pragma once

namespace grombolt {

class ComponentRegistry;

// The co-op mode's component kinds.
void RegisterCoopComponents(ComponentRegistry& registry);

}  // namespace grombolt

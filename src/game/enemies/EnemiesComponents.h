#pragma once

namespace grombolt {

class ComponentRegistry;

// The enemy tanks, turrets, bosses and drones, the target tank that stands still, and the
// tutorial with its hints and enemy bases.
void RegisterEnemiesComponents(ComponentRegistry& registry);

}  // namespace grombolt

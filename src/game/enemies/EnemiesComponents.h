#pragma once

namespace grombolt {

class ComponentRegistry;

// The enemy tanks, turrets, bosses and drones, and the target tank that stands still.
void RegisterEnemiesComponents(ComponentRegistry& registry);

}  // namespace grombolt

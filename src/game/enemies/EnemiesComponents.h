#pragma once

namespace grombolt {

class ComponentRegistry;

// The enemy tanks; for now the target tank that stands still.
void RegisterEnemiesComponents(ComponentRegistry& registry);

}  // namespace grombolt

#pragma once

namespace grombolt {

class ComponentRegistry;

// The things of an arena besides tanks; for now the crew figure of a destroyed tank.
void RegisterArenaComponents(ComponentRegistry& registry);

}  // namespace grombolt

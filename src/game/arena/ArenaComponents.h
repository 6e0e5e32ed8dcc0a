#pragma once

namespace grombolt {

class ComponentRegistry;

// The things of an arena besides tanks: breakable tiles, teleports, gates and their buttons, and the
// helpers that dress the scenery.
void RegisterArenaComponents(ComponentRegistry& registry);

}  // namespace grombolt

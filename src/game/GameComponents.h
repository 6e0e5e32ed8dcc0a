#pragma once

namespace grombolt {

class ComponentRegistry;

// Registers every component kind of the game, subsystem by subsystem.
void RegisterGameComponents(ComponentRegistry& registry);

}  // namespace grombolt

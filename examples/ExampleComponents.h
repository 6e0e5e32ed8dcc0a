#pragma once

namespace grombolt {

class ComponentRegistry;

// The game's component kinds and those of the examples: the engine demo (spinning, spawning, a
// summary line) and the renderer and widget demo's reporter.
void RegisterExampleComponents(ComponentRegistry& registry);

}  // namespace grombolt

#pragma once

namespace grombolt {

class ComponentRegistry;

// Cameras, renderers, lights, particles, user-interface widgets, audio sources and animators.
void RegisterMediaComponents(ComponentRegistry& registry);

}  // namespace grombolt

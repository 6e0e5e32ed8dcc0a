#pragma once

namespace grombolt {

class ComponentRegistry;

// Registers the rigid body and the colliders.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace grombolt

/*
 * Registers the rigid body, the box, sphere and capsule colliders and the navigation agent, each
 * under its class name as a string. The Collider base gets no entry here.
 */
#include "physics/PhysicsComponents.h"

#include "engine/ComponentRegistry.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/NavMeshAgent.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

namespace grombolt {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<Rigidbody>("Rigidbody");
  registry.Register<BoxCollider>("BoxCollider");
  registry.Register<SphereCollider>("SphereCollider");
  registry.Register<CapsuleCollider>("CapsuleCollider");
  registry.Register<NavMeshAgent>("NavMeshAgent");
}

}  // namespace grombolt

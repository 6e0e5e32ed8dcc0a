/*
 * Reports a collider's activation, deactivation and destruction to its world's PhysicsWorld, and
 * finds the rigid body it moves with.
 */
#include "physics/Collider.h"

#include "engine/ComponentKind.h"
#include "engine/Object.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"

namespace grombolt {

void Collider::Describe(ComponentKind& kind) {
  kind.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

void Collider::BecameActive() { PhysicsWorld::Of(world()).ColliderChanged(*this); }

void Collider::BecameInactive() { PhysicsWorld::Of(world()).ColliderChanged(*this); }

void Collider::Destroyed() { PhysicsWorld::Of(world()).ColliderGone(*this); }

Rigidbody* Collider::attachedRigidbody() const {
  // The walk starts at the collider's own object and passes over inactive or disabled rigid
  // bodies, so an active one further up can still be found.
  for (const Transform* t = &transform(); t; t = t->parent()) {
    auto* rigidbody = t->object().GetComponent<Rigidbody>();
    if (rigidbody && rigidbody->isActiveAndEnabled()) return rigidbody;
  }
  return nullptr;
}

Object& Collider::bodyObject() const {
  Rigidbody* rigidbody = attachedRigidbody();
  return rigidbody ? rigidbody->object() : object();
}

}  // namespace grombolt

#pragma once

#include "engine/Component.h"
#include "engine/math/Vector3.h"

namespace grombolt {

class PhysicsBody;
class Rigidbody;

// A solid or trigger volume. Colliders on child objects belong to the nearest rigid body above
// them; a collider without one is static.
class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule };

  static void Describe(ComponentKind& kind);
  void BecameActive() override;
  void BecameInactive() override;
  void Destroyed() override;

  virtual Shape shape() const = 0;
  // The half extents of the shape's bounding box in its object's space, before scaling.
  virtual Vector3 halfExtents() const = 0;

  bool isTrigger = false;
  Vector3 center;

  // The rigid body this collider moves with, if any.
  Rigidbody* attachedRigidbody() const;
  // Object reached by contacts and ray hits: the rigid body's object, or this collider's.
  Object& bodyObject() const;

 private:
  friend class PhysicsBody;
  friend class PhysicsWorld;
  PhysicsBody* body_ = nullptr;
};

}  // namespace grombolt

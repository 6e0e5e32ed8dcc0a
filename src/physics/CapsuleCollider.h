#pragma once

#include "physics/Collider.h"

namespace grombolt {

// A capsule along one of its object's axes: 0 for X, 1 for Y, 2 for Z.
class CapsuleCollider : public Collider {
 public:
  static void Describe(ComponentKind& kind);
  Shape shape() const override { return Shape::Capsule; }
  Vector3 halfExtents() const override;

  float radius = 0.5f;
  float height = 2;
  int direction = 1;
};

}  // namespace grombolt

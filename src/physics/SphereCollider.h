/*
 * A ball-shaped collider whose single radius gives all three half extents: 0.5 makes a ball 1
 * across.
 */
#pragma once

#include "physics/Collider.h"

namespace grombolt {

class SphereCollider : public Collider {
 public:
  static void Describe(ComponentKind& kind);
  Shape shape() const override { return Shape::Sphere; }
  Vector3 halfExtents() const override { return {radius, radius, radius}; }

  float radius = 0.5f;
};

}  // namespace grombolt

/*
 * A box collider stored by full edge lengths and halved on request: size 1 gives half extents of
 * 0.5.
 */
#pragma once

#include "physics/Collider.h"

namespace grombolt {

class BoxCollider : public Collider {
 public:
  static void Describe(ComponentKind& kind);
  Shape shape() const override { return Shape::Box; }
  Vector3 halfExtents() const override { return size * 0.5f; }

  Vector3 size = Vector3::one();
};

}  // namespace grombolt

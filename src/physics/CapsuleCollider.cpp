/*
 * Describes the capsule's fields with their limits and derives its bounding box from radius,
 * height and axis.
 */
#include "physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/ComponentKind.h"

namespace grombolt {

void CapsuleCollider::Describe(ComponentKind& kind) {
  Collider::Describe(kind);
  kind.Field("radius", &CapsuleCollider::radius, [](const float& v) { MustBePositive(v); })
      .Field("height", &CapsuleCollider::height, [](const float& v) { MustBePositive(v); })
      .Field("direction", &CapsuleCollider::direction, [](const int& axis) {
        if (axis < 0 || axis > 2) throw FieldError("must be 0 (X), 1 (Y) or 2 (Z)");
      });
}

Vector3 CapsuleCollider::halfExtents() const {
  // Height includes the round ends, so the half length never drops below the radius: radius 0.5
  // with height 0.6 gives 0.5, not 0.3.
  float length = std::max(height * 0.5f, radius);
  if (direction == 0) return {length, radius, radius};
  if (direction == 2) return {radius, radius, length};
  return {radius, length, radius};
}

}  // namespace grombolt

/*
 * Adds the box's size to the fields every collider describes, passing each size through
 * MustBePositive.
 */
#include "physics/BoxCollider.h"

#include "engine/ComponentKind.h"

namespace grombolt {

void BoxCollider::Describe(ComponentKind& kind) {
  Collider::Describe(kind);
  kind.Field("size", &BoxCollider::size, [](const Vector3& v) { MustBePositive(v); });
}

}  // namespace grombolt

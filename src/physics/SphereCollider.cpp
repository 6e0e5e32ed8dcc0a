/*
 * Adds a radius, checked by MustBePositive, to the fields that Collider describes.
 */
#include "physics/SphereCollider.h"

#include "engine/ComponentKind.h"

namespace grombolt {

void SphereCollider::Describe(ComponentKind& kind) {
  Collider::Describe(kind);
  kind.Field("radius", &SphereCollider::radius, [](const float& v) { MustBePositive(v); });
}

}  // namespace grombolt

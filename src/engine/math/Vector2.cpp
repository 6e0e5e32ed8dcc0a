/*
 * Blends two vectors without overshooting either end, and shortens overlong ones, taking a square
 * root only when shortening is needed.
 */
#include "engine/math/Vector2.h"

#include "engine/math/MathUtil.h"

namespace grombolt {

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  t = Clamp01(t);
  return a + (b - a) * t;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  float sqr = v.sqrMagnitude();
  if (sqr <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sqr));
}

}  // namespace grombolt

/*
 * Blends two colours channel by channel, alpha included, with the weight held between 0 and 1.
 */
#include "engine/math/Color.h"

#include "engine/math/MathUtil.h"

namespace grombolt {

Color Color::Lerp(Color from, Color to, float t) {
  t = Clamp01(t);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace grombolt

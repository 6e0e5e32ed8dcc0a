/*
 * Turns a surface's scale into a texture scale by dividing it by the size of one repeat.
 */
#include "game/arena/TilingScaler.h"

#include "platform/schema.h"

namespace grombolt {

void TilingScaler::Describe(ComponentKind& kind) {
  kind.Field("tilingX", &TilingScaler::tilingX)
      .Field("tilingY", &TilingScaler::tilingY)
      .Field("mtrl", &TilingScaler::mtrl)
      .Field("fromParent", &TilingScaler::fromParent)
      .Field("x", &TilingScaler::x)
      .Field("y", &TilingScaler::y);
}

Vector2 TilingScaler::RefreshView(Vector2 ownScale, Vector2 parentScale) {
  // With `fromParent`, `tilingX` 5 under a parent scale of 2 gives `x` 2.5, so an own scale of 10
  // shows 4 repeats.
  x = fromParent ? tilingX / parentScale.x : tilingX;
  y = fromParent ? tilingY / parentScale.y : tilingY;
  return {ownScale.x / x, ownScale.y / y};
}

}  // namespace grombolt

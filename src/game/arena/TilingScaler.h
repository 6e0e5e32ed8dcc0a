#pragma once

#include <string>

#include "platform/engine.h"

namespace grombolt {

// Level building: fits the texture repeat of a stretched surface to its size, so that one repeat
// covers `tilingX` by `tilingY` scale units however far the surface is stretched. Runs while a
// level is built, never in a running game.
class TilingScaler : public Component {
 public:
  static void Describe(ComponentKind& kind);

  // Sets `x` and `y`, the size of one repeat, from the surface's own scale across its two sides
  // (and the parent's, with `fromParent`), and answers the texture scale for its material.
  Vector2 RefreshView(Vector2 ownScale, Vector2 parentScale);

  float tilingX = 5;
  float tilingY = 5;
  std::string mtrl;
  bool fromParent = false;
  float x = 0;
  float y = 0;
};

}  // namespace grombolt

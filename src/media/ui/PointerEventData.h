#pragma once

#include "engine/math/Vector2.h"

namespace grombolt {

// What a pointer event tells its target. Positions are screen pixels from the lower left, y up.
struct PointerEventData {
  int pointerId = -1;  // -1 the mouse, else the finger id
  Vector2 position;
  Vector2 pressPosition;
  Vector2 delta;
};

}  // namespace grombolt

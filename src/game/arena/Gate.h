#pragma once

#include "platform/engine.h"

namespace grombolt {

// A sliding gate: once a button opens it, its door slides along at `speed` to its open place and
// stays there for the rest of the battle.
class Gate : public Component {
 public:
  // Where the door rests when open, in the gate's own space.
  static constexpr Vector3 kOpenPosition{0.03f, 0, 0};

  static void Describe(ComponentKind& kind);

  bool isOpen = false;
  Ref<Object> door;
  float speed = 10;

  void Open() { isOpen = true; }
  void Frame() override;
};

}  // namespace grombolt

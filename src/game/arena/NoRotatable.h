#pragma once

#include "platform/engine.h"

namespace grombolt {

// Keeps a fixed heading in the world while its parent turns: a health bar that stays level above a
// tank, a label that does not spin with its hull.
class NoRotatable : public Component {
 public:
  void Frame() override;
};

}  // namespace grombolt

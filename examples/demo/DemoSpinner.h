#pragma once

#include "platform/engine.h"

namespace grombolt {

// Turns its object about the vertical axis.
class DemoSpinner : public Component {
 public:
  static void Describe(ComponentKind& kind);
  void Frame() override;

  float degreesPerSecond = 90;
};

}  // namespace grombolt

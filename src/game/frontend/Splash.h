#pragma once

#include "platform/engine.h"

namespace grombolt {

// The title screen's timer: three seconds after it starts, the main menu opens behind a white fade.
class Splash : public Component {
 public:
  static constexpr float kDelay = 3;

  static void Describe(ComponentKind& kind);

  void Start() override;
  void OpenMainMenu();
};

}  // namespace grombolt

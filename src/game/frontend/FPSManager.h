#pragma once

#include "platform/engine.h"

namespace grombolt {

// Holds the game at sixty frames a second from the moment it starts.
class FPSManager : public Component {
 public:
  static constexpr int kTargetFrameRate = 60;

  void Start() override;
};

}  // namespace grombolt

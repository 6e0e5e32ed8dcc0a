#pragma once

#include "platform/engine.h"

namespace grombolt {

// The crew figure thrown out of a destroyed tank: every limb is pushed the same random way with a
// slightly different strength, and the figure is gone four seconds later.
class StickmanRagdoll : public Component {
 public:
  static constexpr float kLifetime = 4;
  static constexpr int kLeastForce = 300;
  static constexpr int kForceAbove = 400;

  void Start() override;

 private:
  Vector3 RandomDirection();
};

}  // namespace grombolt

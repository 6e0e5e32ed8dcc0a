#pragma once

#include "platform/engine.h"

namespace grombolt {

// Keeps the player's tank in view: the camera hangs above the tank on the +X side, eases after
// it and stops a little past the arena's edges. It also sets the field of view from the screen's
// shape so that every screen shows the same width of arena.
class FollowCamera : public Component {
 public:
  static constexpr Vector3 kOffset{22.8f, 50.8f, 0};
  static constexpr float kEdgeMargin = 5;
  static constexpr float kEase = 0.1f;
  static constexpr float kEaseFrameRate = 50;
  // 26 degrees at 16:9.
  static constexpr float kFieldOfViewTimesAspect = 46.22222f;

  static void Describe(ComponentKind& kind);
  static float FieldOfViewFor(int pixelWidth, int pixelHeight);

  Ref<Object> target;
  float bLeft = 0;
  float bRight = 0;
  float bTop = 0;
  float bBottom = 0;

  void Start() override;
  void LateFrame() override;

  Vector3 needCamera() const { return needCamera_; }

 private:
  static float ClampLowerFirst(float value, float low, float high);

  Vector3 offsetPosition_;
  Vector3 needCamera_;
  Vector3 currentCamera_;
};

}  // namespace grombolt

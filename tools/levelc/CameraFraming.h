#pragma once

#include "LevelSource.h"
#include "engine/math/Vector3.h"

namespace grombolt {

// The follow camera's limits for an arena, from what the battle camera shows: it hangs 22.8 units
// behind (+X) and 50.8 above the tank, looks down through the tank with a 26° vertical field of
// view on a 16:9 screen, and stops where the arena's edge reaches the screen's edge. The camera
// may pass its limits by 5 units either way, so the limits sit 5 inside the positions it may take.
class CameraFraming {
 public:
  static constexpr Vector3 kOffset{22.8f, 50.8f, 0};
  static constexpr float kSlack = 5;
  static constexpr float kHalfFieldOfViewDegrees = 13;
  static constexpr float kAspect = 16.0f / 9.0f;

  // Limits for an arena that spans minX…maxX and minZ…maxZ; an arena narrower than the view on
  // an axis holds the camera at its middle on that axis (the lower limit then lies above the
  // upper one by twice the slack, which the camera's clamp reads as that one position).
  static CameraLimits Limits(float minX, float maxX, float minZ, float maxZ);
  // Where the camera stands when the battle starts: at its offset from the tank, held inside its
  // limits as the camera holds itself, so that it does not sweep in over the first frames.
  static Vector3 StartPosition(Vector3 start, const CameraLimits& limits);

 private:
  struct Range {
    float lower;
    float upper;
  };
  // Turns the range of positions the camera may take into its two limit fields.
  static Range LimitsOf(float lowest, float highest);
  // The lower limit is tested first, as the camera does.
  static float Clamp(float value, float lowest, float highest);
};

}  // namespace grombolt

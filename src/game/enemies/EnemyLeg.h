#pragma once

#include "platform/engine.h"

namespace grombolt {

class BaseTank;

// The straight legs enemies wander in: each begins where the tank stands, in a random direction and
// with a random length, and is over once the tank has gone that far or is held back.
class EnemyLeg {
 public:
  // Below this share of `moveForce` the tank counts as blocked: against a wall, or sent along a
  // direction too short to drive at speed.
  static constexpr double kBlockedSpeedShare = 0.6;

  // Whether the tank runs slower than its share of `moveForce`, or stands farther than `length` from `start`.
  static bool IsOver(const BaseTank& tank, Vector3 start, float length);
  // Starts a leg from where the tank stands: its start, its length drawn from [minLength, maxLength],
  // and a direction drawn as two axes in [-1, 1] given to the tank's `MoveTo`.
  static void Begin(BaseTank& tank, Vector3& start, float& length, float minLength, float maxLength);
};

}  // namespace grombolt

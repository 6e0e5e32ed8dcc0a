#pragma once

#include <optional>

#include "platform/engine.h"

namespace grombolt {

class BaseTank;
class HeroTank;

// What an enemy makes out of the player's tank: whether its rays reach the tank's two probe points,
// and where the tank stands on screen, which is what turrets aim at.
class EnemySight {
 public:
  // Casts from the muzzle toward `checkHit1`, level with the muzzle, at most `length` far on the layers
  // of `mask`. The first thing that ray meets decides, a wall included; only when it meets nothing is
  // a second ray cast toward `checkHit2`. True when the thing met is tagged "Hero".
  static bool Sees(const BaseTank& enemy, const HeroTank& hero, float length, LayerMask mask);
  // The point's projection through the main camera; none without a camera.
  static std::optional<Vector2> ScreenPoint(const World& world, Vector3 point);
};

}  // namespace grombolt

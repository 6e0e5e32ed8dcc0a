#pragma once

#include "platform/engine.h"

namespace grombolt {

class HeroTank;

// Aiming the player's tank from the controls: screen points by the main camera, directions
// around the tank's own point on screen, and the ground marker of the arcing weapons.
class ScreenAim {
 public:
  // How far along the barrel the arcing weapons' marker slides as a stick is pushed out.
  static constexpr float kNearestMarker = 3;
  static constexpr float kFarthestMarker = 20;

  // The main camera's screen point of a world point; the zero point without a camera.
  static Vector2 ScreenPoint(const World& world, Vector3 worldPoint);
  // Turns the turret toward `offset` from the tank on screen without firing, and slides the
  // marker out with the stick's deflection `axis`. Nothing without a tank.
  static void AimWithoutFiring(HeroTank* hero, Vector3 offset, Vector2 axis);
  // Fires where the stick points: at the marker for an arcing weapon, else along `offset`.
  static void Fire(HeroTank* hero, Vector3 offset);
  static void RefreshTransformAim(HeroTank* hero, Vector2 axis);
};

}  // namespace grombolt

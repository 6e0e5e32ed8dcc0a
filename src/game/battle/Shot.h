#pragma once

#include "platform/engine.h"

namespace grombolt {

// What a tank needs of the shot it has just spawned: its side's physics layer and where it is
// aimed. Every projectile implements it (the projectiles build on the battle, not the other way).
class Shot {
 public:
  virtual ~Shot() = default;
  virtual void SetLayer(bool isHero) = 0;
  // `position` is the screen point aimed at for straight weapons and a ground point for arcing ones.
  virtual void Shoot(Vector3 position) = 0;
};

}  // namespace grombolt

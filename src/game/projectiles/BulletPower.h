#pragma once

#include "game/projectiles/Bullet.h"

namespace grombolt {

// A shot that pierces walls instead of bouncing: it goes through `countContactWithWalls` walls on
// its launch course and stops in the next one or on a rock; every contact flashes an explosion.
class BulletPower : public Bullet {
 public:
  static constexpr float kStopSeconds = 0.7f;
  static constexpr float kEffectSeconds = 2;

  void ContactBegin(const Contact& contact) override;

 private:
  void PassOrStop(const Contact& contact);
  void PassThrough(const Contact& contact);
  void SpawnExplosionEffect();
};

}  // namespace grombolt

#pragma once

#include "game/projectiles/BaseBullet.h"

namespace grombolt {

// An enemy's slow homing shot: it chases the player's tank on the ground plane, its height never
// changing, and gives up after `lifeDuration` seconds. Fired by the player's side it never homes.
class BulletTarget : public BaseBullet {
 public:
  static constexpr float kEffectSeconds = 2;

  static void Describe(ComponentKind& kind);

  float speed = 4;
  float lifeDuration = 5;

  void Start() override;
  void Shoot(Vector3 position) override;
  void Frame() override;
  void ContactBegin(const Contact& contact) override;
  void FindTarget();
  void LifeEnd();

 private:
  Routine LifeTimer();

  Ref<Object> target_;
  bool ended_ = false;
};

}  // namespace grombolt

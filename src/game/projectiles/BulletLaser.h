#pragma once

#include "game/projectiles/BaseBullet.h"

namespace grombolt {

class HeroTank;

// A drone's beam: stretched at once from the muzzle to the player's tank, it hurts the player's
// side on its first contact only, then thins out and is removed.
class BulletLaser : public BaseBullet {
 public:
  static constexpr float kLifeSeconds = 1.5f;
  static constexpr float kEffectSeconds = 2;
  static constexpr float kWidth = 1.5f;
  // The beam stops one unit short of each end.
  static constexpr float kEndsGap = 2;

  static void Describe(ComponentKind& kind);

  using BaseBullet::Shoot;
  void Shoot(const HeroTank& targetHero);
  void ContactBegin(const Contact& contact) override;

 private:
  Routine HideLaser();

  float hideSpeed_ = 15;
  Template prefabEffectLaserDamage_;
  // Contacts of one step all arrive before the collider is off; only the first one counts.
  bool used_ = false;
};

}  // namespace grombolt

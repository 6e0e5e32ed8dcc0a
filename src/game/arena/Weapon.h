#pragma once

#include <string>
#include <vector>

#include "game/arena/Pickup.h"
#include "platform/render.h"

namespace grombolt {

// A weapon crate: it hands a special weapon to the first tank without one that drives over it. The
// room's master picks the weapon from the crate's table when the crate starts and tells every
// client, so both show the same picture and hand out the same weapon.
class Weapon : public Pickup {
 public:
  using TypeBullets = HeroTank::TypeBullets;

  static void Describe(ComponentKind& kind);

  TypeBullets typeBullet = TypeBullets::OneBounce;
  std::vector<TypeBullets> bullets;
  std::vector<int> chances;
  std::vector<int> countBulletsIndependents;
  std::vector<float> reloadDurations;
  int countBulletsIndependent = 0;
  float reloadDuration = 0;
  Ref<SpriteRenderer> spriteBox;
  std::string spriteTriple;
  std::string spritePower;
  std::string spriteMachineGun;
  std::string spriteFrisbee;

  void Start() override;
  void SetWeapon(int value);

 protected:
  bool Wants(const HeroTank& tank) const override { return tank.typeBullet == TypeBullets::OneBounce; }
  void GiveToBot(BotTank& bot) override;
  void GiveToPlayer(HeroCoop& tank) override;

 private:
  // The picture for `type`; empty for a weapon the crate has none of its own for.
  const std::string& PictureOf(TypeBullets type) const;
};

}  // namespace grombolt

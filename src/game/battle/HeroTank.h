#pragma once

#include <array>

#include "game/battle/BaseTank.h"

namespace grombolt {

// The player's tank: the seven weapon types, ground targeting for the arcing ones, two barrels
// firing in turn, the double-health start and the switch that makes it invulnerable.
class HeroTank : public BaseTank {
 public:
  enum class TypeBullets { OneBounce = 0, Triple = 1, Curve = 2, FireBall = 3, Power = 4, MachineGun = 5, Frisbee = 6 };

  static constexpr float kArcingReloadFactor = 1.4f;
  static constexpr float kNearestArcingTarget = 3;
  static constexpr float kTripleSpreadDegrees = 5;

  static void Describe(ComponentKind& kind);

  TypeBullets typeBullet = TypeBullets::OneBounce;
  Template bulletPrefabTriple;
  Template bulletPrefabCurve;
  Template bulletPrefabFireBall;
  Template bulletPrefabPower;
  Template bulletPrefabMachineGun;
  Template bulletPrefabFrisbee;
  Ref<Object> checkHit1;
  Ref<Object> checkHit2;
  Ref<Object> transformAim1;
  Ref<Object> transformAim2;

  bool isArcing() const { return typeBullet == TypeBullets::Curve || typeBullet == TypeBullets::FireBall; }
  bool noTakingDamage() const { return noTakingDamage_; }
  bool leftGunNow() const { return LeftGunNow_; }
  float maxCurveDistance() const { return maxCurveDistance_; }

  void Created() override;
  void Start() override;
  void PhysicsStep() override;
  void Frame() override;

  Vector3 ConvertToWorldPosition(Vector2 screenPosition) const;
  // Where an arcing shell aimed at a screen point lands: the ground point under it, kept between 3
  // units and `maxCurveDistance` from the tank.
  Vector3 ArcingTarget(Vector3 screenPoint) const;
  // Stops the tank for good; the in-battle menu calls it when the battle ends.
  void Disabled();
  void NoTakingDamage();
  void AddBullet(Vector3 position) override;
  void TakeDamage(int damage, BaseBullet* bullet) override;

 private:
  bool DrivenByKeyboardAndMouse() const;
  Transform* AlternatingBarrel();
  void FireTriple(Vector3 position);
  void FireArcing(const Template& prefab, Vector3 screenPoint);
  void FireSingle(const Template& prefab, Vector3 position);

  float maxCurveDistance_ = 15;
  bool LeftGunNow_ = true;
  bool noTakingDamage_ = false;
};

template <>
struct EnumNames<HeroTank::TypeBullets> {
  static constexpr std::array names{"OneBounce", "Triple", "Curve", "FireBall", "Power", "MachineGun", "Frisbee"};
};

}  // namespace grombolt

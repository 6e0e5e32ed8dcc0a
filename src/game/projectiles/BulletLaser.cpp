/*
 * Lays a beam by scaling and placing one object between muzzle and target, with its removal booked
 * at the moment of firing. The first contact uses up the beam, whatever it touches, and starts the
 * thinning, which changes only the width.
 */
#include "game/projectiles/BulletLaser.h"

#include <algorithm>

#include "game/battle/BaseTank.h"
#include "game/battle/HeroTank.h"
#include "platform/physics.h"
#include "platform/schema.h"

namespace grombolt {

void BulletLaser::Describe(ComponentKind& kind) {
  BaseBullet::Describe(kind);
  kind.Field("hideSpeed", &BulletLaser::hideSpeed_).Field("prefabEffectLaserDamage", &BulletLaser::prefabEffectLaserDamage_);
}

void BulletLaser::Shoot(const HeroTank& targetHero) {
  Vector3 muzzle = transform().position();
  Vector3 hero = targetHero.transform().position();
  // Aiming at the muzzle's own height keeps the beam level.
  Vector3 aim{hero.x, muzzle.y, hero.z};
  float d = Vector3::Distance(muzzle, aim);
  if (d > 0) transform().SetRotation(Quaternion::LookRotation(aim - muzzle, Vector3::up()));
  // With the muzzle at (0, 1, 0) and the hero at (6, 0, 8), the distance is 10, the z scale 8 and
  // the centre (3, 1, 4).
  transform().SetLocalScale({kWidth, 1, d - kEndsGap});
  transform().SetPosition((muzzle + aim) * 0.5f);
  world().Destroy(object(), kLifeSeconds);
}

void BulletLaser::ContactBegin(const Contact& contact) {
  if (used_) return;
  used_ = true;
  if (contact.object->CompareTag("Hero")) {
    if (BaseTank* tank = LastEnabledTank(*contact.object)) tank->TakeDamage(damage, this);
  }
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
  if (prefabEffectLaserDamage_ && !contact.points.empty()) {
    Object* effect = world().Spawn(prefabEffectLaserDamage_, contact.points.front().point, Quaternion::Euler({90, 0, 0}));
    if (effect) world().Destroy(*effect, kEffectSeconds);
  }
  StartRoutine(HideLaser());
}

Routine BulletLaser::HideLaser() {
  while (transform().localScale().x > 0) {
    Vector3 scale = transform().localScale();
    // Each frame takes a share of the width that is left: at 15 and 0.02 seconds that is 0.3, so
    // 1.5 becomes 1.05. The width nears zero without needing to reach it, as the timed removal
    // ends the beam.
    scale.x += (0 - scale.x) * std::clamp(hideSpeed_ * world().time().deltaTime(), 0.0f, 1.0f);
    transform().SetLocalScale(scale);
    co_await NextFrame();
  }
}

}  // namespace grombolt

/*
 * Moves a shot toward the hero by setting its position each frame. The life timer, a contact and a
 * search that finds no hero all end in LifeEnd, whose flag allows one effect and one removal.
 */
#include "game/projectiles/BulletTarget.h"

#include "game/battle/BaseTank.h"
#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "platform/schema.h"

namespace grombolt {

void BulletTarget::Describe(ComponentKind& kind) {
  BaseBullet::Describe(kind);
  kind.Field("speed", &BulletTarget::speed).Field("lifeDuration", &BulletTarget::lifeDuration);
}

void BulletTarget::Start() { StartRoutine(LifeTimer()); }

void BulletTarget::Shoot(Vector3 position) {
  (void)position;
  FindTarget();
}

Routine BulletTarget::LifeTimer() {
  float end = world().time().time() + lifeDuration;
  while (world().time().time() < end) co_await NextFrame();
  LifeEnd();
}

void BulletTarget::FindTarget() {
  // A shot on this layer keeps an empty target, so Frame asks again each time and never moves it.
  if (object().layer() == world().project().LayerIndex("BulletHero")) return;
  if (GameManager::hero) target_ = &GameManager::hero->object();
  if (!target_) LifeEnd();
}

void BulletTarget::Frame() {
  if (ended_) return;
  // If the target is gone, the search either finds the current hero or ends the shot.
  if (!target_) {
    FindTarget();
    return;
  }
  Vector3 p = transform().position();
  // The step is measured in three dimensions and its height then dropped, so a height difference
  // slows the ground speed. At speed 4, a frame of 0.02 seconds moves at most 0.08 units.
  Vector3 step = Vector3::MoveTowards(p, target_->transform().position(), speed * world().time().deltaTime());
  transform().SetPosition({step.x, p.y, step.z});
}

void BulletTarget::ContactBegin(const Contact& contact) {
  if (ended_) return;
  if (IsTank(*contact.object)) {
    if (BaseTank* tank = LastEnabledTank(*contact.object)) tank->TakeDamage(damage, this);
  }
  LifeEnd();
}

void BulletTarget::LifeEnd() {
  if (ended_) return;
  ended_ = true;
  if (GameManager::instance) {
    SpawnEffect(GameManager::instance->prefabEffectExplosionDamage, Quaternion::Euler({90, 0, 0}), kEffectSeconds);
  }
  world().Destroy(object());
}

}  // namespace grombolt

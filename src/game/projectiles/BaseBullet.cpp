/*
 * Gives the shots their common parts: a physics layer by side, the tank a hit lands on, timed
 * effects and a facing. The facing comes from positions compared between physics steps, so Created
 * has to record the spawn point before the first step.
 */
#include "game/projectiles/BaseBullet.h"

#include "game/battle/BaseTank.h"
#include "game/battle/GameManager.h"
#include "platform/schema.h"

namespace grombolt {

void BaseBullet::Describe(ComponentKind& kind) {
  kind.Field("damage", &BaseBullet::damage)
      .Field("rotateView", &BaseBullet::rotateView)
      .Field("isExplosionDamage", &BaseBullet::isExplosionDamage);
}

void BaseBullet::Created() { prevPosition_ = transform().position(); }

void BaseBullet::SetLayer(bool isHero) {
  int layer = world().project().LayerIndex(isHero ? "BulletHero" : "BulletEnemy");
  // A negative index leaves the object on the layer it already has.
  if (layer >= 0) object().SetLayer(layer);
}

void BaseBullet::Shoot(Vector3 position) { (void)position; }

void BaseBullet::PhysicsStep() { RotateBullet(); }

void BaseBullet::RotateBullet() {
  Vector3 position = transform().position();
  Vector3 d = position - prevPosition_;
  // A step shorter than 0.00001 units gives no direction to face, so the shot keeps its last
  // rotation.
  if (d.sqrMagnitude() >= 1e-10f) transform().SetLocalRotation(Quaternion::LookRotation(d, Vector3::up()));
  prevPosition_ = position;
}

void BaseBullet::AddEffectShotWall() {
  if (GameManager::instance) SpawnEffect(GameManager::instance->prefabEffectNormalDamage, Quaternion::identity(), kWallEffectSeconds);
}

BaseTank* BaseBullet::LastEnabledTank(const Object& other) {
  auto tanks = other.GetComponents<BaseTank>();
  for (auto it = tanks.rbegin(); it != tanks.rend(); ++it) {
    if ((*it)->isEnabled()) return *it;
  }
  return nullptr;
}

Object* BaseBullet::SpawnEffect(const Template& effect, Quaternion rotation, float seconds) {
  if (!effect) return nullptr;
  Object* spawned = world().Spawn(effect, transform().position(), rotation);
  // The null check matters to callers too: they get null when the template is empty or the spawn
  // yields nothing.
  if (spawned) world().Destroy(*spawned, seconds);
  return spawned;
}

}  // namespace grombolt

/*
 * Handles contacts without the bounce code of Bullet, so the velocity saved at launch stays the
 * course for the whole flight. Tanks end the shot at once; other objects are either passed through
 * or stop it.
 */
#include "game/projectiles/BulletPower.h"

#include "game/battle/BaseTank.h"
#include "game/battle/GameManager.h"

namespace grombolt {

void BulletPower::ContactBegin(const Contact& contact) {
  if (stopped()) return;
  const Object& other = *contact.object;
  if (IsTank(other)) {
    if (BaseTank* tank = LastEnabledTank(other)) tank->TakeDamage(damage, this);
    world().Destroy(object());
  } else {
    PassOrStop(contact);
  }
  SpawnExplosionEffect();
}

void BulletPower::PassOrStop(const Contact& contact) {
  const Object& other = *contact.object;
  // Only walls use up the count. Starting from 1, the first wall leaves 0 and is pierced, and the
  // second gives -1 and stops the shot.
  if (other.CompareTag("Wall")) countContactWithWalls -= 1;
  if (countContactWithWalls < 0 || other.CompareTag("Rock")) {
    StandStill();
    world().Destroy(object(), kStopSeconds);
  } else {
    PassThrough(contact);
  }
}

// The contact has already pushed the shot back; it resumes its course and from now on goes
// through what it touched.
void BulletPower::PassThrough(const Contact& contact) {
  SetVelocity(currentVelocity);
  auto* own = GetComponent<Collider>();
  // Without this the two colliders would keep colliding and hold the shot back.
  if (own && contact.collider) PhysicsWorld::Of(world()).IgnoreCollision(*own, *contact.collider);
}

void BulletPower::SpawnExplosionEffect() {
  if (GameManager::instance) {
    SpawnEffect(GameManager::instance->prefabEffectExplosionDamage, Quaternion::Euler({90, 0, 0}), kEffectSeconds);
  }
}

}  // namespace grombolt

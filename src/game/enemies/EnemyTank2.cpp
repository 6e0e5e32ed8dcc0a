/*
 * Swaps the base's sight test for plain distance and its shot for one aimed in world space.
 */
#include "game/enemies/EnemyTank2.h"

#include "game/battle/HeroTank.h"

namespace grombolt {

bool EnemyTank2::IsAccessShoot() {
  return targetHero && Vector3::Distance(transform().position(), targetHero->transform().position()) <= aimDistance;
}

void EnemyTank2::AddBullet(Vector3 position) {
  (void)position;
  if (!spawnerBulletTransform || !targetHero) return;
  Transform& muzzle = spawnerBulletTransform->transform();
  // Read at the moment of firing, so a moving hero is not led.
  SpawnShot(bulletPrefab, muzzle.position(), muzzle.rotation(), targetHero->transform().position());
  PlayMuzzleFlash(muzzle);
  PlayShotAnimation();
}

}  // namespace grombolt

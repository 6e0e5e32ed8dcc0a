/*
 * Replaces the base's timed shots with beams: Frame passes the sight test straight to the turret,
 * leaving out shootDelay, and AddBullet hands over to FireLaser. Frame aims at the current hero,
 * while the sight test and the beam use the targetHero found at the start.
 */
#include "game/enemies/Dron.h"

#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "game/projectiles/BulletLaser.h"

namespace grombolt {

void Dron::Frame() {
  BaseTank::Frame();
  Move();
  HeroTank* hero = GameManager::hero.get();
  if (!hero) return;
  if (std::optional<Vector2> point = ScreenPointOf(*hero)) CalculateAngleTower(*point, IsAccessShoot());
}

void Dron::AddBullet(Vector3 position) {
  (void)position;
  FireLaser(*this);
}

void Dron::FireLaser(BaseEnemyTank& enemy) {
  if (!enemy.spawnerBulletTransform || !enemy.targetHero || !enemy.bulletPrefab) return;
  World& world = enemy.world();
  Transform& muzzle = enemy.spawnerBulletTransform->transform();
  Object* shot = world.Spawn(enemy.bulletPrefab, muzzle.position(), muzzle.rotation());
  if (!shot) return;
  if (auto* laser = shot->GetComponent<BulletLaser>()) {
    laser->Shoot(*enemy.targetHero);
  } else {
    Log::Error(enemy.object().path() + ": field \"bulletPrefab\": the shot has no BulletLaser; it is removed");
    // Removed before the flash and the kick-back, so a failed shot shows nothing.
    world.Destroy(*shot);
    return;
  }
  PlayMuzzleFlash(muzzle);
  enemy.PlayShotAnimation();
}

}  // namespace grombolt

#include "game/enemies/EnemyTank3.h"

#include "platform/schema.h"

namespace grombolt {

void EnemyTank3::Describe(ComponentKind& kind) {
  BaseEnemyTank::Describe(kind);
  kind.Field("angleVariance", &EnemyTank3::angleVariance);
}

// The yaws are the muzzle's plus, at, then minus the variance; every shell kicks the turret back and sounds.
void EnemyTank3::AddBullet(Vector3 position) {
  if (!spawnerBulletTransform) return;
  Transform& muzzle = spawnerBulletTransform->transform();
  Vector3 e = muzzle.eulerAngles();
  for (int i : {-1, 0, 1}) {
    float yaw = e.y - angleVariance * static_cast<float>(i);
    SpawnShot(bulletPrefab, muzzle.position(), Quaternion::Euler({e.x, yaw, e.z}), position);
    PlayShotAnimation();
  }
}

}  // namespace grombolt

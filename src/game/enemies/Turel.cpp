#include "game/enemies/Turel.h"

#include "platform/schema.h"

namespace grombolt {

void Turel::Describe(ComponentKind& kind) {
  BaseEnemyTank::Describe(kind);
  kind.Field("spawnerBulletTransform2", &Turel::spawnerBulletTransform2)
      .Field("shotAnimationParticle2", &Turel::shotAnimationParticle2);
}

void Turel::AddBullet(Vector3 position) {
  bool first = isSpawner1;
  isSpawner1 = !isSpawner1;
  const Ref<Object>& muzzle = first ? spawnerBulletTransform : spawnerBulletTransform2;
  if (first) {
    if (muzzle) PlayMuzzleFlash(muzzle->transform());
    PlayShotAnimation();
  } else {
    PlayShotAnimation2();
  }
  if (!muzzle) return;
  Transform& from = muzzle->transform();
  SpawnShot(bulletPrefab, from.position(), from.rotation(), position);
}

void Turel::PlayShotAnimation2() {
  TowerKickBack();
  if (shotAnimationParticle2) shotAnimationParticle2->Play();
  PlayEffect(shootSound, 1);
}

}  // namespace grombolt

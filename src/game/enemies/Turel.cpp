/*
 * Alternates two muzzles by giving the second one's parts to the base's FireInTurn, which flips
 * isSpawner1 at each shot; moving and aiming are inherited unchanged.
 */
#include "game/enemies/Turel.h"

#include "platform/schema.h"

namespace grombolt {

void Turel::Describe(ComponentKind& kind) {
  BaseEnemyTank::Describe(kind);
  kind.Field("spawnerBulletTransform2", &Turel::spawnerBulletTransform2)
      .Field("shotAnimationParticle2", &Turel::shotAnimationParticle2);
}

void Turel::AddBullet(Vector3 position) { FireInTurn(spawnerBulletTransform2, shotAnimationParticle2, isSpawner1, position); }

void Turel::PlayShotAnimation2() { PlaySecondShotAnimation(shotAnimationParticle2); }

}  // namespace grombolt

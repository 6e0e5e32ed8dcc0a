/*
 * Joins the turret to the room by handing its start, aim, shots and damage to CoopEnemySync, along
 * with its own view, tank list and first-shot flag. A hit on the owner's copy goes out as a call
 * and takes effect in NeedDamage; a shot likewise reaches AddBullet by way of NeedShoot.
 */
#include "game/coop/EnemyTurelCoop.h"

#include "game/coop/CoopContract.h"
#include "game/coop/CoopEnemySync.h"
#include "platform/roomschema.h"
#include "platform/schema.h"

namespace grombolt {

void EnemyTurelCoop::Describe(ComponentKind& kind) {
  BaseEnemyTank::Describe(kind);
  kind.Field("spawnerBulletTransform2", &EnemyTurelCoop::spawnerBulletTransform2)
      .Field("shotAnimationParticle2", &EnemyTurelCoop::shotAnimationParticle2);
  room::RemoteCallable(kind, std::string(coop::call::kNeedShoot), &EnemyTurelCoop::NeedShoot);
  room::RemoteCallable(kind, std::string(coop::call::kNeedDamage), &EnemyTurelCoop::NeedDamage);
}

void EnemyTurelCoop::Start() { CoopEnemySync::Start(*this, view, Heros); }

void EnemyTurelCoop::Frame() {
  BaseTank::Frame();
  // The target is chosen before TrackTarget runs, so that it finds this frame's choice.
  CoopEnemySync::Retarget(*this, Heros, false);
  TrackTarget();
}

void EnemyTurelCoop::CalculateAngleTower(Vector2 touchPos, bool needShoot) {
  CoopEnemySync::CalculateAngleTower(*this, view, touchPos, needShoot, firedHere_);
}

void EnemyTurelCoop::AddBullet(Vector3 position) {
  FireInTurn(spawnerBulletTransform2, shotAnimationParticle2, isSpawner1, position);
}

void EnemyTurelCoop::PlayShotAnimation2() { PlaySecondShotAnimation(shotAnimationParticle2); }

void EnemyTurelCoop::NeedShoot(Vector2 sub) { CoopEnemySync::NeedShoot(*this, sub); }

void EnemyTurelCoop::TakeDamage(int damage, BaseBullet* bullet) {
  (void)bullet;
  CoopEnemySync::TakeDamage(view, damage);
}

// Goes straight to BaseTank: on the owner, this class's own TakeDamage would send the same call
// again, without end.
void EnemyTurelCoop::NeedDamage(int damage) { BaseTank::TakeDamage(damage, nullptr); }

}  // namespace grombolt

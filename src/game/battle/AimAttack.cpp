/*
 * Keeps the hero's turret on the nearest targetable enemy and fires at it when the panel is
 * pressed. Each frame the target is chosen afresh, then turned into a screen point and passed to
 * the hero, unless a pause is running. That screen point is shared: following, the attack button
 * and the start-up value all write it, and a press falls back on it when there is no target.
 */
#include "game/battle/AimAttack.h"

#include "game/battle/ControlEvents.h"
#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "game/battle/ScreenAim.h"
#include "platform/physics.h"
#include "platform/schema.h"

namespace grombolt {

void AimAttack::Describe(ComponentKind& kind) { kind.Field("maskEnemyTanksLayer", &AimAttack::maskEnemyTanksLayer); }

void AimAttack::Start() {
  ControlEvents::Add(*this, PointerEventType::PointerDown, &AimAttack::OnPointerDown);
  // Gives a press something to fire at before a target has been seen.
  if (HeroTank* hero = GameManager::hero.get()) endTargetPosition_ = ScreenAim::ScreenPoint(world(), hero->transform().up());
}

void AimAttack::Frame() {
  HeroTank* hero = GameManager::hero.get();
  if (!hero) return;
  ChooseTarget(*hero);
  // The target was chosen even during a pause, so a press on the panel still fires at a current
  // one.
  if (!hasTarget_ || pauseAim_) return;
  endTargetPosition_ = ScreenAim::ScreenPoint(world(), targetPositionWithRayCast_);
  hero->CalculateAngleTower(endTargetPosition_, false);
}

void AimAttack::ChooseTarget(HeroTank& hero) {
  // Cleared every frame, so an enemy that is gone or out of sight does not linger as the target.
  targetPositionWithRayCast_ = Vector3::zero();
  hasTarget_ = false;
  if (!GameManager::instance) return;
  for (const Ref<BaseTank>& enemy : GameManager::instance->enemies) {
    if (enemy && IsTargetable(hero, *enemy)) Consider(hero, enemy->transform().position());
  }
}

// Arcing shells fly over walls, so they need no line of sight.
bool AimAttack::IsTargetable(HeroTank& hero, BaseTank& enemy) const {
  if (hero.isArcing()) return true;
  Vector3 muzzle = hero.spawnerBulletTransform ? hero.spawnerBulletTransform->transform().position() : hero.transform().position();
  Vector3 enemyPosition = enemy.transform().position();
  // The end point takes the muzzle's height, which keeps the ray level whatever the enemy's own
  // height.
  return IsRayCastEnemyTank(muzzle, {enemyPosition.x, muzzle.y, enemyPosition.z});
}

void AimAttack::Consider(HeroTank& hero, Vector3 enemyPosition) {
  Vector3 own = hero.transform().position();
  // Only a strictly nearer enemy replaces the choice: at distances 8, 5 and 5 the second is kept.
  if (hasTarget_ && Vector3::Distance(enemyPosition, own) >= Vector3::Distance(targetPositionWithRayCast_, own)) return;
  targetPositionWithRayCast_ = enemyPosition;
  hasTarget_ = true;
}

bool AimAttack::IsRayCastEnemyTank(Vector3 startPos, Vector3 endPos) const {
  RaycastHit hit;
  // The end point only gives the direction; the reach is `kRayLength`, so the ray may run on past
  // the enemy.
  bool struck = PhysicsWorld::Of(world()).Raycast(startPos, endPos - startPos, hit, kRayLength, maskEnemyTanksLayer);
  return struck && hit.object && hit.object->CompareTag("Enemy");
}

void AimAttack::OnPointerDown(const PointerEventData& data) {
  (void)data;
  HeroTank* hero = GameManager::hero.get();
  if (!hero) return;
  // Firing from the panel ends a pause early, and the turret follows again from the next frame.
  pauseAim_ = false;
  hero->CalculateAngleTower(FiringPoint(), true);
}

Vector2 AimAttack::FiringPoint() const {
  return hasTarget_ ? ScreenAim::ScreenPoint(world(), targetPositionWithRayCast_) : endTargetPosition_;
}

void AimAttack::StartAimDelay(Vector2 touchPos) {
  // A later press moves the aim point even though the running timer is left alone: after presses
  // at 0 and 0.3 seconds the pause ends at 0.5.
  endTargetPosition_ = touchPos;
  pauseAim_ = true;
  if (!timer_.running()) timer_.Start(*this, kAimDelaySeconds, [this] { TimeElapsed(); });
}

void AimAttack::TimeElapsed() { pauseAim_ = false; }

void AimAttack::BecameInactive() { TimeElapsed(); }

}  // namespace grombolt

/*
 * Runs an enemy on two beats: each frame decides where it goes and aims, and each physics step
 * applies the drive. Move ends a leg and schedules ChangeDirection, which draws the next, with
 * isSleepMove marking the pause between them. TrackTarget turns the hero's position into a screen
 * point for AimAt, which either tries a shot or only turns the turret. StartInit has to come
 * first, since it finds the target and starts the reload clock.
 */
#include "game/enemies/BaseEnemyTank.h"

#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "game/enemies/EnemyLeg.h"
#include "game/enemies/EnemySight.h"
#include "platform/render.h"
#include "platform/schema.h"

namespace grombolt {

void BaseEnemyTank::Describe(ComponentKind& kind) {
  BaseTank::Describe(kind);
  kind.Field("maskWithoutEnemy", &BaseEnemyTank::maskWithoutEnemy)
      .Field("minMoveDistanceForChangeDirection", &BaseEnemyTank::minMoveDistanceForChangeDirection)
      .Field("maxMoveDistanceForChangeDirection", &BaseEnemyTank::maxMoveDistanceForChangeDirection)
      .Field("delayMoveDuration", &BaseEnemyTank::delayMoveDuration)
      .Field("aimDistance", &BaseEnemyTank::aimDistance)
      .Field("shootDelay", &BaseEnemyTank::shootDelay);
}

void BaseEnemyTank::StartInit() {
  // Starting the clock here makes the first try wait a full shootDelay too.
  lastShoot = time().time();
  // Looked up once: a player's tank made later is never aimed at.
  if (GameManager::hero) {
    targetHero = GameManager::hero;
  } else {
    Log::Info("No Hero");
  }
  BaseTank::StartInit();
}

void BaseEnemyTank::Frame() {
  BaseTank::Frame();
  Move();
  TrackTarget();
}

void BaseEnemyTank::TrackTarget() {
  if (!targetHero) return;
  std::optional<Vector2> point = ScreenPointOf(*targetHero);
  if (point) AimAt(*point, IsAccessShoot());
}

void BaseEnemyTank::AimAt(Vector2 point, bool mayShoot) {
  if (mayShoot && TryShootAt(point)) return;
  CalculateAngleTower(point, false);
}

bool BaseEnemyTank::TryShootAt(Vector2 point) {
  float now = time().time();
  // The end of the wait is still too soon: with a last try at 10 and a delay of 0.5, nothing
  // happens at 10.5, only after it.
  if (now <= lastShoot + shootDelay) return false;
  CalculateAngleTower(point, true);
  lastShoot = now;
  return true;
}

void BaseEnemyTank::FireInTurn(const Ref<Object>& secondMuzzle, const Ref<ParticleSystem>& secondFlash, bool& firstNext,
                               Vector3 position) {
  bool first = firstNext;
  // Flipped before the muzzle is checked, so a missing muzzle loses its own turn and the other
  // still fires on the next.
  firstNext = !firstNext;
  const Ref<Object>& muzzle = first ? spawnerBulletTransform : secondMuzzle;
  if (first) {
    if (muzzle) PlayMuzzleFlash(muzzle->transform());
    PlayShotAnimation();
  } else {
    PlaySecondShotAnimation(secondFlash);
  }
  if (!muzzle) return;
  Transform& from = muzzle->transform();
  SpawnShot(bulletPrefab, from.position(), from.rotation(), position);
}

void BaseEnemyTank::PlaySecondShotAnimation(const Ref<ParticleSystem>& secondFlash) {
  TowerKickBack();
  if (secondFlash) secondFlash->Play();
  PlayEffect(shootSound, 1);
}

std::optional<Vector2> BaseEnemyTank::ScreenPointOf(const HeroTank& hero) const {
  return EnemySight::ScreenPoint(world(), hero.transform().position());
}

void BaseEnemyTank::PhysicsStep() { UpdateTankPosition(); }

void BaseEnemyTank::Move() {
  // An enemy without drive has no legs, so it never schedules a change of direction.
  if (isSleepMove || moveForce <= 0) return;
  // A tank at rest counts as blocked, which is how the first leg gets scheduled although none has
  // begun yet.
  if (!EnemyLeg::IsOver(*this, startPosAfterChangeMove, distanceForChangeDirection)) return;
  // Standing still keeps this from scheduling a second call while one is pending.
  isSleepMove = true;
  Schedule("ChangeDirection", delayMoveDuration, [this] { ChangeDirection(); });
}

void BaseEnemyTank::ChangeDirection() {
  // Lets the drive work again and Move judge the leg that begins here.
  isSleepMove = false;
  EnemyLeg::Begin(*this, startPosAfterChangeMove, distanceForChangeDirection, minMoveDistanceForChangeDirection,
                  maxMoveDistanceForChangeDirection);
}

bool BaseEnemyTank::IsAccessShoot() {
  return targetHero && EnemySight::Sees(*this, *targetHero, aimDistance, maskWithoutEnemy);
}

}  // namespace grombolt

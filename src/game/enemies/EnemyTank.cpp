/*
 * Builds a wandering, shooting enemy from EnemyLeg and EnemySight, with no timers of its own. Each
 * frame moves the leg on and then aims, and the physics step applies the drive. The target is
 * looked up once in StartInit; without one the tank still wanders but neither aims nor fires.
 */
#include "game/enemies/EnemyTank.h"

#include "game/battle/HeroTank.h"
#include "game/enemies/EnemyLeg.h"
#include "game/enemies/EnemySight.h"
#include "platform/schema.h"

namespace grombolt {

void EnemyTank::Describe(ComponentKind& kind) {
  BaseTank::Describe(kind);
  kind.Field("maskWithoutEnemy", &EnemyTank::maskWithoutEnemy)
      .Field("minMoveDistanceForChangeDirection", &EnemyTank::minMoveDistanceForChangeDirection)
      .Field("maxMoveDistanceForChangeDirection", &EnemyTank::maxMoveDistanceForChangeDirection);
}

void EnemyTank::StartInit() {
  target = world().FindFirst<HeroTank>();
  BaseTank::StartInit();
}

void EnemyTank::Frame() {
  BaseTank::Frame();
  Move();
  if (!target) return;
  if (std::optional<Vector2> point = EnemySight::ScreenPoint(world(), target->transform().position())) {
    // The sight test decides only whether this call may fire; the turret follows the hero even
    // behind a wall.
    CalculateAngleTower(*point, IsAccessShoot());
  }
}

void EnemyTank::PhysicsStep() { UpdateTankPosition(); }

void EnemyTank::Move() {
  // While the tank stays blocked, this draws a new direction every frame.
  if (EnemyLeg::IsOver(*this, startPosAfterChangeMove, distanceForChangeDirection)) ChangeDirection();
}

void EnemyTank::ChangeDirection() {
  EnemyLeg::Begin(*this, startPosAfterChangeMove, distanceForChangeDirection, minMoveDistanceForChangeDirection,
                  maxMoveDistanceForChangeDirection);
}

bool EnemyTank::IsAccessShoot() { return target && EnemySight::Sees(*this, *target, kSightLength, maskWithoutEnemy); }

}  // namespace grombolt

#pragma once

#include "game/battle/BaseTank.h"

namespace grombolt {

class HeroTank;

// The older, simpler enemy built on the tank body alone: it turns into a new leg the moment the
// last one is over, with no pause, and fires whenever a long ray reaches the player's tank and a
// reload slot is free.
class EnemyTank : public BaseTank {
 public:
  static constexpr float kSightLength = 100;

  static void Describe(ComponentKind& kind);

  Ref<HeroTank> target;
  LayerMask maskWithoutEnemy;
  Vector3 startPosAfterChangeMove;
  float minMoveDistanceForChangeDirection = 2;
  float maxMoveDistanceForChangeDirection = 3;
  float distanceForChangeDirection = 0;

  void StartInit() override;
  void Frame() override;
  void PhysicsStep() override;
  void Move();
  void ChangeDirection();
  using BaseTank::IsAccessShoot;
  bool IsAccessShoot();
};

}  // namespace grombolt

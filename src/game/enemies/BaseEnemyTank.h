#pragma once

#include <optional>

#include "game/battle/BaseTank.h"

namespace grombolt {

class HeroTank;
class ParticleSystem;

// The base of the campaign's enemies: it wanders in straight legs with a pause before each, keeps its
// turret on the player's tank and fires when its line-of-sight rays reach it, no sooner than
// `shootDelay` after the last try.
class BaseEnemyTank : public BaseTank {
 public:
  static void Describe(ComponentKind& kind);

  LayerMask maskWithoutEnemy;
  Vector3 startPosAfterChangeMove;
  float minMoveDistanceForChangeDirection = 2;
  float maxMoveDistanceForChangeDirection = 3;
  float distanceForChangeDirection = 0;
  float delayMoveDuration = 0;
  float aimDistance = 20;
  float shootDelay = 0.5f;
  float lastShoot = 0;
  Ref<HeroTank> targetHero;

  using BaseTank::IsAccessShoot;
  // Whether the enemy may fire now: the line-of-sight test.
  virtual bool IsAccessShoot();
  // Begins a new leg; reached only through the call that `Move` schedules.
  virtual void ChangeDirection();

  void StartInit() override;
  void Frame() override;
  void PhysicsStep() override;
  // Ends the current leg when it is over: the tank stands still and draws the next one after
  // `delayMoveDuration`.
  void Move();
  // Keeps the turret on `targetHero` and fires when the line of sight and `shootDelay` allow.
  void TrackTarget();

 protected:
  // The screen point of the player's tank that turrets aim at; none without a camera.
  std::optional<Vector2> ScreenPointOf(const HeroTank& hero) const;
  // Aims at `point` and fires once `shootDelay` has passed since the last try; the try counts even
  // when no reload slot was free. Answers whether it tried.
  bool TryShootAt(Vector2 point);
  // Tries a shot at `point` when `mayShoot`; otherwise, or when it is too soon, only turns the turret.
  void AimAt(Vector2 point, bool mayShoot);

  // A turret with two muzzles fires from them in turn, `firstNext` telling which comes next: the
  // first with its flash and the body's shot animation, `secondMuzzle` with the second's.
  void FireInTurn(const Ref<Object>& secondMuzzle, const Ref<ParticleSystem>& secondFlash, bool& firstNext, Vector3 position);
  // The second muzzle's kick-back, flash and shot sound at full volume.
  void PlaySecondShotAnimation(const Ref<ParticleSystem>& secondFlash);
};

}  // namespace grombolt

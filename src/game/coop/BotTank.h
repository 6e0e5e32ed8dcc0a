#pragma once

#include <limits>
#include <vector>

#include "game/battle/HeroTank.h"

namespace grombolt {

class HeroCoop;

// The bot partner that drives a co-op tank nobody else drives: the second tank of a bot game, or
// the tank of a partner who left. It follows the player over the navigation mesh, turns its turret
// toward the nearest enemy it can see and fires every `shootingDelay`, goes for a weapon pickup
// while it has only the basic weapon, follows the player through teleports, waits on the player's
// resurrection circle while the player is down, and falls into a circle of its own. It runs only on
// the client that switched it on and sends nothing; its damage is its own client's.
//
// Its model sits a quarter turn round from the player's (StartInit resets it), so its hull and
// turret angles take no quarter-turn offsets.
class BotTank : public HeroTank {
 public:
  static constexpr float kShootingDelay = 0.2f;
  // The partner is followed at about the agent's stopping distance plus this.
  static constexpr float kFollowMargin = 6;
  static constexpr float kShortestFollowWait = 0.2f;
  static constexpr float kLongestFollowWait = 1.5f;
  // Heavy while it holds the fallen partner's circle, so that nothing pushes it off.
  static constexpr float kHoldingMass = 100;
  // The sight rays run at this height over the ground.
  static constexpr float kRayHeight = 1;
  static constexpr float kTeleportPoll = 0.3f;
  static constexpr float kTeleportArrived = 0.1f;
  static constexpr float kTeleportSettle = 0.5f;
  // A teleport that did not take it is left this far, for this long, and driven onto again.
  static constexpr float kTeleportStepAside = 3;
  static constexpr float kTeleportRetry = 2;
  static constexpr float kSamePlaceSq = 1e-10f;
  static constexpr float kFirstWeaponLook = 0.5f;
  static constexpr float kWeaponLookInterval = 2;
  // An endless search radius stands for the whole arena, which is far smaller than this.
  static constexpr float kArenaReach = 1000;

  static void Describe(ComponentKind& kind);

  float shootingDelay = kShootingDelay;
  float attackRange = std::numeric_limits<float>::infinity();
  LayerMask maskAutoAimRaycast;
  LayerMask enemyLayer;
  Ref<HeroCoop> targetPlayerTank;
  std::vector<Vector3> teleportPositions;
  Ref<NavMeshAgent> agent;
  Ref<Object> closestTarget;
  bool isAgentDestinationHero = true;

  void Start() override;
  void StartInit() override;
  void PhysicsStep() override;
  void Frame() override;
  void CalculateAngleTower(Vector2 touchPos, bool needShoot) override;
  void TakeDamage(int damage, BaseBullet* bullet) override;

  bool LookForTarget();
  Object* FindClosestObject(float radius) const;
  bool IsVisualContact() const;

  void NewWeapon(TypeBullets type, int CBIndependent, float RDuration);
  // The partner's tank handed over as it stands: its health, its full health and its weapon.
  void TakeOver(const HeroTank& tank);
  void SetTeleportPosition(Vector3 currentPosition);
  bool CanTeleport(Vector3 tpPosition) const;
  void Resurrection();

  Routine Movement();
  Routine Teleportation();
  Routine Shooting();
  Routine FindWeapon();
  Routine Res();

 private:
  HeroCoop* FindPartner() const;
  bool SeesFirst(const Object& target, Vector3 from, Vector3 toward, float length) const;
  // Where `target` is on the screen, or false without a camera.
  bool ScreenPointOf(const Object& target, Vector2& point) const;
  void AimAt(const Object& target, bool needShoot);
  Vector3 RandomUnitVector();
  void SetDestination(Vector3 destination);
  void ShowHealthOnPartnerBar(float percentage) const;
  void Fall();

  bool takenOver_ = false;
};

}  // namespace grombolt

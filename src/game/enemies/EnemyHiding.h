#pragma once

#include "game/enemies/BaseEnemyTank.h"

namespace grombolt {

// An enemy that sinks under cover (its animator's "Hide" state) once it has lost sight of the
// player's tank for a while, and comes out again as soon as it sees it. It can only be hurt, and
// only fires, while it is out: in the animator states "Walk" and "Idle".
class EnemyHiding : public BaseEnemyTank {
 public:
  // Of the wait before hiding, the turret watches the spot where the tank was lost for the first
  // part and swings back along the hull over the last 1 ÷ this.
  static constexpr float kTurnBackShare = 1.5f;
  static constexpr float kHideVolume = 0.5f;

  static void Describe(ComponentKind& kind);

  RoutineHandle hideCoroutine;
  float secondsToHide = 1.5f;
  bool hideComplete = true;
  AudioClip hideSound;

  void TakeDamage(int damage, BaseBullet* bullet) override;
  void Frame() override;
  void PhysicsStep() override;
  // Waits `secondsToHide` with the turret first on the player's tank, then turning back along the
  // hull, and hides.
  Routine Hide();

  // Out of cover: the animator, if any, is in "Walk" or "Idle".
  bool isOut() const;

 protected:
  // Comes out when the player's tank is in sight and starts hiding when it is not.
  void FollowSight(bool sees);

 private:
  void ComeOut();
  void TurnTowerBack(float left);
  void WatchHero();
};

}  // namespace grombolt

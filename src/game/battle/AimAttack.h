#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

namespace grombolt {

class BaseTank;
class HeroTank;

// The auto-aim panel: the player's turret follows the nearest enemy it can see (any enemy for the
// arcing weapons), and a press fires at it. The attack button pauses the following for a moment
// of real time so that its own shot keeps its aim; the pause goes on while the game is paused.
class AimAttack : public Component {
 public:
  static constexpr float kRayLength = 100;
  static constexpr float kAimDelaySeconds = 0.5f;

  static void Describe(ComponentKind& kind);

  LayerMask maskEnemyTanksLayer;

  void Start() override;
  void Frame() override;
  void OnPointerDown(const PointerEventData& data);
  // A press while the pause runs keeps it to half a second after the press that began it.
  void StartAimDelay(Vector2 touchPos);
  // The pause timer's call.
  void TimeElapsed();
  // A hidden panel's timer stops with it; the pause ends rather than outlast it.
  void BecameInactive() override;
  bool IsRayCastEnemyTank(Vector3 startPos, Vector3 endPos) const;

  bool pauseAim() const { return pauseAim_; }

 private:
  void ChooseTarget(HeroTank& hero);
  bool IsTargetable(HeroTank& hero, BaseTank& enemy) const;
  void Consider(HeroTank& hero, Vector3 enemyPosition);
  Vector2 FiringPoint() const;

  Vector3 targetPositionWithRayCast_;
  // Apart from the zero vector, so that an enemy standing at the world origin is still a target.
  bool hasTarget_ = false;
  Vector2 endTargetPosition_;
  bool pauseAim_ = false;
  RealTimer timer_;
};

}  // namespace grombolt

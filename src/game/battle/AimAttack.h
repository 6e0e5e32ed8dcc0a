#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include "platform/engine.h"
#include "platform/ui.h"

namespace grombolt {

class BaseTank;
class HeroTank;

// The auto-aim panel: the player's turret follows the nearest enemy it can see (any enemy for the
// arcing weapons), and a press fires at it. The attack button pauses the following for a moment
// of real time so that its own shot keeps its aim.
class AimAttack : public Component {
 public:
  static constexpr float kRayLength = 100;
  static constexpr std::chrono::milliseconds kAimDelay{500};

  static void Describe(ComponentKind& kind);

  LayerMask maskEnemyTanksLayer;

  void Start() override;
  void Frame() override;
  void OnPointerDown(const PointerEventData& data);
  void StartAimDelay(Vector2 touchPos);
  // The pause timer's call, on the timer's own thread: it may outlive this panel, so it gets
  // the flag alone.
  static void TimeElapsed(std::atomic<bool>& pauseAim);
  bool IsRayCastEnemyTank(Vector3 startPos, Vector3 endPos) const;

  bool pauseAim() const { return pauseAim_->load(); }

 private:
  void ChooseTarget(HeroTank& hero);
  bool IsTargetable(HeroTank& hero, BaseTank& enemy) const;
  void Consider(HeroTank& hero, Vector3 enemyPosition);
  Vector2 FiringPoint() const;

  Vector3 targetPositionWithRayCast_;
  // Apart from the zero vector, so that an enemy standing at the world origin is still a target.
  bool hasTarget_ = false;
  Vector2 endTargetPosition_;
  // Shared with the timers still running, which clear it from their threads.
  std::shared_ptr<std::atomic<bool>> pauseAim_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace grombolt

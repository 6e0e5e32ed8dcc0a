#pragma once

#include "game/battle/AttackJoystick.h"

namespace grombolt {

// The attack stick that fires every half second while held, toward the last drag.
class AttackJoystickAutoShoot : public AttackJoystick {
 public:
  static constexpr float kShootInterval = 0.5f;

  void TouchBegan(const PointerEventData& data) override;
  void TouchMoved(const PointerEventData& data, Vector2 axis) override;
  void TouchEnded(const PointerEventData& data, Vector3 pos) override;
  void Shoot();

 private:
  void ScheduleShoot();

  // Kept from the previous touch until the new one drags.
  Vector3 lastPos_;
};

}  // namespace grombolt

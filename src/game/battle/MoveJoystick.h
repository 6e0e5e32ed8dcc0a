#pragma once

#include "game/battle/BaseJoystick.h"

namespace grombolt {

// The driving stick: its deflection drives the player's tank; on a desktop the keyboard does.
class MoveJoystick : public BaseJoystick {
 public:
  void TouchBegan(const PointerEventData& data) override;
  void TouchMoved(const PointerEventData& data, Vector2 axis) override;
  void TouchEnded(const PointerEventData& data, Vector3 pos) override;
  void Frame() override;

 private:
  Vector2 KeyboardAxis() const;

  Vector2 axisMove_;
};

}  // namespace grombolt

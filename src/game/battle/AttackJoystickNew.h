#pragma once

#include "game/battle/BaseJoystick.h"

namespace grombolt {

class HeroTank;

// The attack stick that aims while dragged and fires when released.
class AttackJoystickNew : public BaseJoystick {
 public:
  Ref<HeroTank> heroTank;

  void Start() override;
  void TouchBegan(const PointerEventData& data) override;
  void TouchMoved(const PointerEventData& data, Vector2 axis) override;
  void TouchEnded(const PointerEventData& data, Vector3 pos) override;

 private:
  void RefreshTransformAim(Vector2 axis);
};

}  // namespace grombolt

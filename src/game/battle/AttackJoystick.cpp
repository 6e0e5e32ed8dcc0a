#include "game/battle/AttackJoystick.h"

#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "game/battle/ScreenAim.h"

namespace grombolt {

void AttackJoystick::Start() {
  heroTank = GameManager::hero;
  BaseJoystick::Start();
  RefreshTransformAim(Vector2::zero());
}

void AttackJoystick::TouchBegan(const PointerEventData& data) {
  (void)data;
  isMoved = false;
}

void AttackJoystick::TouchMoved(const PointerEventData& data, Vector2 axis) {
  (void)data;
  isMoved = true;
  ScreenAim::AimWithoutFiring(heroTank.get(), knobLocalPosition(), axis);
}

// A tap fires toward the last drag; the release of a drag only ends the aiming.
void AttackJoystick::TouchEnded(const PointerEventData& data, Vector3 pos) {
  (void)data;
  if (!isMoved) ScreenAim::Fire(heroTank.get(), pos);
}

void AttackJoystick::RefreshTransformAim(Vector2 axis) { ScreenAim::RefreshTransformAim(heroTank.get(), axis); }

}  // namespace grombolt

/*
 * Passes stick movement to the hero: drags turn the turret, and the release fires toward the
 * position it is given, whether or not the stick was dragged.
 */
#include "game/battle/AttackJoystickNew.h"

#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "game/battle/ScreenAim.h"

namespace grombolt {

void AttackJoystickNew::Start() {
  // Set before the refresh below, which hands this tank to ScreenAim.
  heroTank = GameManager::hero;
  BaseJoystick::Start();
  RefreshTransformAim(Vector2::zero());
}

// The press itself is handled as a drag, without waiting for the finger to move.
void AttackJoystickNew::TouchBegan(const PointerEventData& data) { OnDrag(data); }

void AttackJoystickNew::TouchMoved(const PointerEventData& data, Vector2 axis) {
  (void)data;
  ScreenAim::AimWithoutFiring(heroTank.get(), knobLocalPosition(), axis);
}

void AttackJoystickNew::TouchEnded(const PointerEventData& data, Vector3 pos) {
  (void)data;
  ScreenAim::Fire(heroTank.get(), pos);
}

void AttackJoystickNew::RefreshTransformAim(Vector2 axis) { ScreenAim::RefreshTransformAim(heroTank.get(), axis); }

}  // namespace grombolt

/*
 * Fires repeatedly while the stick is held: a touch schedules the first shot, and each shot
 * schedules the next until the release cancels it. Drags supply the direction.
 */
#include "game/battle/AttackJoystickAutoShoot.h"

#include "game/battle/HeroTank.h"
#include "game/battle/ScreenAim.h"

namespace grombolt {

void AttackJoystickAutoShoot::TouchBegan(const PointerEventData& data) {
  (void)data;
  isMoved = false;
  // The first shot comes one interval after the touch, so a shorter tap fires nothing.
  ScheduleShoot();
}

void AttackJoystickAutoShoot::TouchMoved(const PointerEventData& data, Vector2 axis) {
  AttackJoystick::TouchMoved(data, axis);
  lastPos_ = {axis.x, axis.y, 0};
}

void AttackJoystickAutoShoot::TouchEnded(const PointerEventData& data, Vector3 pos) {
  // The held stick fired on its schedule; its release must not fire once more.
  isMoved = true;
  AttackJoystick::TouchEnded(data, pos);
  // Without this the pending shot would go on renewing itself after the release.
  CancelScheduled("Shoot");
}

void AttackJoystickAutoShoot::Shoot() {
  ScreenAim::Fire(heroTank.get(), lastPos_);
  ScheduleShoot();
}

void AttackJoystickAutoShoot::ScheduleShoot() { Schedule("Shoot", kShootInterval, [this] { Shoot(); }); }

}  // namespace grombolt

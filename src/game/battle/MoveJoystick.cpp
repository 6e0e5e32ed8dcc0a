/*
 * Remembers the last deflection the touch stick reported and hands it to the player's tank every
 * frame, so a finger held still keeps the tank moving. Lifting the finger zeroes it. Without touch
 * control the keyboard axes are read afresh each frame instead.
 */
#include "game/battle/MoveJoystick.h"

#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "game/campaign/OthersManager.h"
#include "platform/input.h"

namespace grombolt {

// The knob jumps to the finger at once.
void MoveJoystick::TouchBegan(const PointerEventData& data) { OnDrag(data); }

void MoveJoystick::TouchMoved(const PointerEventData& data, Vector2 axis) {
  (void)data;
  axisMove_ = axis;
}

void MoveJoystick::TouchEnded(const PointerEventData& data, Vector3 pos) {
  (void)data;
  (void)pos;
  axisMove_ = Vector2::zero();
}

void MoveJoystick::Frame() {
  HeroTank* hero = GameManager::hero.get();
  if (!hero) return;
  hero->MoveTo(OthersManager::IsTouchControl() ? axisMove_ : KeyboardAxis());
}

Vector2 MoveJoystick::KeyboardAxis() const {
  const Input& input = Input::Of(world());
  return {input.GetAxis("Horizontal"), input.GetAxis("Vertical")};
}

}  // namespace grombolt

#include "game/battle/DesktopControls.h"

#include <cmath>

#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "game/battle/ScreenAim.h"
#include "game/campaign/OthersManager.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace grombolt {

void DesktopControls::Frame() {
  HeroTank* hero = GameManager::hero.get();
  if (!hero || OthersManager::IsTouchControl()) return;
  const Input& input = Input::Of(world());
  Drive(*hero, input);
  FollowAim(*hero, input);
  FireWhenHeld(*hero, input);
}

// The tank body holds the course to its longest allowed length, so keys and stick together
// drive no faster than either.
void DesktopControls::Drive(HeroTank& hero, const Input& input) const {
  Vector2 keys{input.GetAxis("Horizontal"), input.GetAxis("Vertical")};
  Vector2 course = keys + input.gamepad().leftStick();
  hero.MoveTo(course);
  if (course != Vector2::zero()) Report(Use::Drive);
}

void DesktopControls::Report(Use use) const {
  if (onUse) onUse(use);
}

// The turret follows whichever the player touched last: the mouse, or the right stick, whose last
// direction holds once it is let go.
void DesktopControls::FollowAim(HeroTank& hero, const Input& input) {
  if (MouseMoved(input)) aim_ = Aim::Mouse;
  Vector2 stick = input.gamepad().rightStick();
  if (stick != Vector2::zero()) {
    aim_ = Aim::Stick;
    lastStick_ = stick;
  }
  if (aim_ == Aim::Mouse) {
    hero.CalculateAngleTower(input.mousePosition(), false);
  } else if (aim_ == Aim::Stick) {
    ScreenAim::AimWithoutFiring(&hero, StickOffset(), lastStick_);
  }
}

void DesktopControls::FireWhenHeld(HeroTank& hero, const Input& input) {
  // A press and release within one frame still fire once.
  bool button = (input.GetMouseButton(0) || input.GetMouseButtonDown(0)) && !OverWidget(input);
  if (button) aim_ = Aim::Mouse;
  if (!button && !input.gamepad().triggerHeld()) return;
  Report(Use::Fire);
  if (aim_ == Aim::Mouse) {
    hero.CalculateAngleTower(input.mousePosition(), true);
    return;
  }
  if (aim_ == Aim::None) {
    // Never aimed yet: along the turret as it stands.
    float degrees = hero.angleTower + 90;
    lastStick_ = {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)};
    aim_ = Aim::Stick;
  }
  ScreenAim::Fire(&hero, StickOffset());
}

bool DesktopControls::MouseMoved(const Input& input) {
  Vector2 mouse = input.mousePosition();
  bool moved = lastMouse_ && *lastMouse_ != mouse;
  lastMouse_ = mouse;
  return moved;
}

bool DesktopControls::OverWidget(const Input& input) const {
  const auto* events = world().FindSystem<EventSystem>();
  Object* hit = events ? events->Raycast(input.mousePosition()) : nullptr;
  return hit && hit->GetComponentInParent<Selectable>();
}

Vector3 DesktopControls::StickOffset() const {
  Vector2 along = lastStick_.normalized() * kStickAimPixels;
  return {along.x, along.y, 0};
}

}  // namespace grombolt

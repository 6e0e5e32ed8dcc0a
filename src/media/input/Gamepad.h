#pragma once

#include <array>

#include "engine/math/Vector2.h"

namespace grombolt {

// A game controller's analogue inputs: the two sticks' axes (x right, y up, -1 to 1) and the two
// triggers (0 released to 1 pulled).
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// One game controller as the game reads it. The sticks read through a dead zone, so a stick at
// rest that drifts a little reads as still.
class Gamepad {
 public:
  // Of a stick's travel; past it the reading grows from 0 again to reach 1 at the rim.
  static constexpr float kDeadZone = 0.2f;
  // A trigger pulled this far counts as held.
  static constexpr float kTriggerHeld = 0.5f;

  bool connected() const { return connected_; }
  Vector2 leftStick() const { return DeadZoned(Raw(GamepadAxis::LeftX), Raw(GamepadAxis::LeftY)); }
  Vector2 rightStick() const { return DeadZoned(Raw(GamepadAxis::RightX), Raw(GamepadAxis::RightY)); }
  float leftTrigger() const { return Raw(GamepadAxis::LeftTrigger); }
  float rightTrigger() const { return Raw(GamepadAxis::RightTrigger); }
  bool triggerHeld() const { return leftTrigger() >= kTriggerHeld || rightTrigger() >= kTriggerHeld; }
  // Whether `value` on `axis` is a deliberate touch rather than drift at rest.
  static bool IsDeliberate(GamepadAxis axis, float value);

  // Plugged in, every input at rest.
  void Connect();
  // Sticks beyond -1 … 1 and triggers beyond 0 … 1 are held at the limits.
  void Set(GamepadAxis axis, float value);

 private:
  float Raw(GamepadAxis axis) const { return axes_[static_cast<std::size_t>(axis)]; }
  static Vector2 DeadZoned(float x, float y);

  std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes_{};
  bool connected_ = false;
};

}  // namespace grombolt

#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/math/Vector2.h"

namespace grombolt {

// A game controller's analogue inputs: the two sticks' axes (x right, y up, -1 to 1) and the two
// triggers (0 released to 1 pulled).
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// A game controller's buttons that the game reads, named by their place on the usual layout: A
// the bottom face button (press), B the right one (back), the D-pad's four directions.
enum class GamepadButton { A, B, X, Y, Start, Back, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

inline constexpr std::size_t kGamepadButtonCount = static_cast<std::size_t>(GamepadButton::Count);

// "a", "b", "x", "y", "start", "back", "dpad_up", "dpad_down", "dpad_left", "dpad_right".
std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);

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
  bool button(GamepadButton which) const { return buttons_[static_cast<std::size_t>(which)]; }
  // Whether `value` on `axis` is a deliberate touch rather than drift at rest.
  static bool IsDeliberate(GamepadAxis axis, float value);

  // Plugged in, every input at rest.
  void Connect();
  // Sticks beyond -1 … 1 and triggers beyond 0 … 1 are held at the limits.
  void Set(GamepadAxis axis, float value);
  void SetButton(GamepadButton which, bool held) { buttons_[static_cast<std::size_t>(which)] = held; }

 private:
  float Raw(GamepadAxis axis) const { return axes_[static_cast<std::size_t>(axis)]; }
  static Vector2 DeadZoned(float x, float y);

  std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes_{};
  std::array<bool, kGamepadButtonCount> buttons_{};
  bool connected_ = false;
};

}  // namespace grombolt

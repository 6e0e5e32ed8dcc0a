#include "media/input/Gamepad.h"

#include <algorithm>
#include <cmath>

namespace grombolt {
namespace {

constexpr std::array<std::string_view, kGamepadButtonCount> kButtonNames{
    "a", "b", "x", "y", "start", "back", "dpad_up", "dpad_down", "dpad_left", "dpad_right"};

bool IsTrigger(GamepadAxis axis) { return axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger; }

}  // namespace

std::string_view GamepadButtonName(GamepadButton button) { return kButtonNames.at(static_cast<std::size_t>(button)); }

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  for (std::size_t i = 0; i < kButtonNames.size(); ++i) {
    if (kButtonNames[i] == name) return static_cast<GamepadButton>(i);
  }
  return std::nullopt;
}

bool Gamepad::IsDeliberate(GamepadAxis axis, float value) {
  return std::fabs(value) > (IsTrigger(axis) ? kTriggerHeld : kDeadZone);
}

void Gamepad::Connect() {
  axes_.fill(0);
  buttons_.fill(false);
  connected_ = true;
}

void Gamepad::Set(GamepadAxis axis, float value) {
  if (std::isnan(value)) value = 0;
  axes_[static_cast<std::size_t>(axis)] = std::clamp(value, IsTrigger(axis) ? 0.0f : -1.0f, 1.0f);
}

// Radial, so that a diagonal is not cut to an axis, and rescaled, so that just past the dead zone
// the tank creeps rather than jumps.
Vector2 Gamepad::DeadZoned(float x, float y) {
  Vector2 raw{x, y};
  float length = raw.magnitude();
  if (length <= kDeadZone) return Vector2::zero();
  float scaled = std::min((length - kDeadZone) / (1 - kDeadZone), 1.0f);
  return raw / length * scaled;
}

}  // namespace grombolt

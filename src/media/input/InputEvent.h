#pragma once

#include "engine/math/Vector2.h"
#include "media/input/Gamepad.h"
#include "media/input/Key.h"

namespace grombolt {

// One raw change of input, from the window, an input script or a test. Positions are screen
// pixels with the origin at the lower left and y up.
struct InputEvent {
  enum class Type {
    KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, TouchDown, TouchMove, TouchUp,
    GamepadAdded, GamepadRemoved, GamepadMove, GamepadButtonDown, GamepadButtonUp
  };
  Type type = Type::MouseMove;
  Key key = Key::A;
  int button = 0;  // 0 left, 1 right, 2 middle
  int finger = 0;
  Vector2 position;
  int gamepad = 0;  // the controller's id while it is plugged in
  GamepadAxis axis = GamepadAxis::LeftX;
  float value = 0;  // of `axis`, as Gamepad reads it
  GamepadButton padButton = GamepadButton::A;
};

// The pointer that the user-interface event system follows: the mouse or a finger.
struct PointerTransition {
  enum class Phase { Down, Move, Up };
  static constexpr int kMouse = -1;
  int pointerId = kMouse;
  Phase phase = Phase::Move;
  Vector2 position;
};

}  // namespace grombolt

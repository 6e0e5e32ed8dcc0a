#pragma once

#include <optional>
#include <string_view>

namespace grombolt {

// Keys the game may read, independent of the window library.
enum class Key {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Left, Right, Up, Down,
  // The Android back key arrives as Escape.
  Escape, Space, Return, Tab, Backspace, LeftShift, RightShift, LeftControl, RightControl,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

std::string_view KeyName(Key key);
// By its name as KeyName spells it ("A", "Num1", "Escape", "F11"), ignoring case.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace grombolt

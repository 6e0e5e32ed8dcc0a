#pragma once

#include <SDL2/SDL_keycode.h>

#include <optional>

#include "media/input/Key.h"

namespace grombolt {

// The window library's key codes as the game's keys.
class SdlKeys {
 public:
  static std::optional<Key> FromKeycode(SDL_Keycode code);
};

}  // namespace grombolt

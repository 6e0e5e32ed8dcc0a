/*
 * Turns SDL key codes into the game's Key values: letters, digits and F1 to F12 by their offset
 * within a run, a few others through a short table, and everything else into nullopt.
 */
#include "media/sdl/SdlKeys.h"

#include <array>
#include <utility>

namespace grombolt {

std::optional<Key> SdlKeys::FromKeycode(SDL_Keycode code) {
  // These offsets need Key to hold its letters, digits and function keys in unbroken runs in SDL's
  // order: SDLK_c is SDLK_a + 2, so it becomes Key::A + 2.
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  static constexpr std::array<std::pair<SDL_Keycode, Key>, 14> kOthers{{
      {SDLK_LEFT, Key::Left}, {SDLK_RIGHT, Key::Right}, {SDLK_UP, Key::Up}, {SDLK_DOWN, Key::Down},
      {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_SPACE, Key::Space},
      // The game never tells the two Enter keys apart.
      {SDLK_RETURN, Key::Return}, {SDLK_KP_ENTER, Key::Return}, {SDLK_TAB, Key::Tab}, {SDLK_BACKSPACE, Key::Backspace},
      {SDLK_LSHIFT, Key::LeftShift}, {SDLK_RSHIFT, Key::RightShift}, {SDLK_LCTRL, Key::LeftControl},
  }};
  for (const auto& [sdl, key] : kOthers) {
    if (sdl == code) return key;
  }
  if (code == SDLK_RCTRL) return Key::RightControl;
  return std::nullopt;
}

}  // namespace grombolt

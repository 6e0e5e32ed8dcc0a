/*
 * Translates between keys and their names through one table whose positions are the numeric values
 * of Key. KeyName indexes it; KeyFromName searches it and casts the position back.
 */
#include "media/input/Key.h"

#include <array>
#include <cctype>

namespace grombolt {
namespace {

// Must keep the order of the enum. A missing name would still compile, shifting the later ones and
// leaving an empty one at the end.
constexpr std::array<std::string_view, kKeyCount> kNames{
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8",
    "Num9", "Left", "Right", "Up", "Down", "Escape", "Space", "Return", "Tab", "Backspace", "LeftShift",
    "RightShift", "LeftControl", "RightControl", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9",
    "F10", "F11", "F12"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which a plain char may hold.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

// Key::Count is no key: at() throws out_of_range for it.
std::string_view KeyName(Key key) { return kNames.at(static_cast<std::size_t>(key)); }

std::optional<Key> KeyFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (SameIgnoringCase(kNames[i], name)) return static_cast<Key>(i);
  }
  return std::nullopt;
}

}  // namespace grombolt

/*
 * Finds a world's screen, and keeps resized dimensions at 1 or more so that dividing by them stays
 * possible.
 */
#include "media/render/Screen.h"

#include <algorithm>

#include "engine/World.h"

namespace grombolt {

Screen& Screen::Of(const World& world) {
  if (Screen* screen = world.FindSystem<Screen>()) return *screen;
  static Screen fallback;
  return fallback;
}

void Screen::SetSize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

}  // namespace grombolt

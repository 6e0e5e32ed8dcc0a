#pragma once

#include <string>

#include "media/MediaOptions.h"

namespace grombolt {

class World;

// Adds the screen, quality, materials, window, input, user-interface and rendering systems to a
// world. Headless, none of them opens a window or an audio device, and everything the game reads
// still answers. A window that cannot open (no display) leaves the world headless, with a warning.
class Media {
 public:
  static void Install(World& world, const MediaOptions& options);
  // False, after logging, when nothing is drawn.
  static bool RequestScreenshot(World& world, const std::string& file);
  // Draw calls of the last drawn frame; 0 with no window.
  static int LastFrameDrawCalls(const World& world);
  // Frames a second the loop should keep to: the game's target, else 60 with no window to pace it,
  // else 0 (vsync paces it).
  static int TargetFrameRate(const World& world);
};

}  // namespace grombolt

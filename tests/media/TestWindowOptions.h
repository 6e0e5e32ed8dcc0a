#pragma once

#include "media/MediaOptions.h"

namespace grombolt {

// A window of the test's own process, under a virtual display: unsynchronised, so frames run as
// fast as they can, with the build's fonts.
inline MediaOptions TestWindowOptions(int width, int height) {
  MediaOptions options;
  options.width = width;
  options.height = height;
  options.vsync = false;
  options.fontFolder = GROMBOLT_FONT_DIR;
  return options;
}

}  // namespace grombolt

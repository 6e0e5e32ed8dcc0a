#pragma once

#include "engine/EngineSystem.h"

namespace grombolt {

class World;

// The size of what the game is drawn on, and how often it wants to be drawn. Headless runs keep
// the size given on the command line (1920×1080 by default) so code that projects still works.
class Screen : public EngineSystem {
 public:
  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;

  // The world's screen, or a default-sized one when the world has none.
  static Screen& Of(const World& world);

  Screen() = default;
  Screen(int width, int height) : width_(width), height_(height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  void SetSize(int width, int height);

  // 0 or less: as fast as vsync allows.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int rate) { targetFrameRate_ = rate; }

  bool fullscreen() const { return fullscreen_; }
  // The window follows at the start of the next frame.
  void SetFullscreen(bool fullscreen) { fullscreen_ = fullscreen; }

 private:
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  int targetFrameRate_ = -1;
  bool fullscreen_ = false;
};

}  // namespace grombolt

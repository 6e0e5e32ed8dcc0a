#pragma once

#include <filesystem>
#include <optional>

namespace grombolt {

// How the game is shown and heard, from the command line.
struct MediaOptions {
  bool headless = false;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  // The mouse acts as a finger and the game takes its touch paths.
  bool touch = false;
  // A bot drives the player's tank; with autoplayEndsRun the first battle's end ends the run.
  bool autoplay = false;
  bool autoplayEndsRun = false;
  // Off for counted frames, which run as fast as they can.
  bool vsync = true;
  std::optional<std::filesystem::path> inputScript;
  // Where the generated sounds are; empty: the sounds folder of the content.
  std::filesystem::path soundFolder;
  std::filesystem::path fontFolder;
};

}  // namespace grombolt

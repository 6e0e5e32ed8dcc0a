#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace grombolt {

// What the command line asked for.
struct LaunchOptions {
  bool headless = false;
  std::string scene;  // empty: the first scene of the build list
  std::optional<int> frames;
  std::optional<std::string> dataFolder;
  std::optional<std::uint64_t> seed;
  std::string contentFolder;
  bool listComponents = false;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  bool touch = false;
  std::optional<std::string> screenshot;  // a PNG written after the last of --frames
  std::optional<std::string> inputScript;
  bool autoplay = false;
  bool offline = false;  // the device reports no network
  std::optional<int> quality;  // an engine quality level to start at, 0 to 5
  std::optional<std::string> roomServer;  // HOST:PORT of the room server co-op uses
  std::optional<float> adsFailRate;  // the share of ad loads that fail, 0 to 1, in place of the stored one
};

}  // namespace grombolt

#pragma once

#include <memory>

#include "app/LaunchOptions.h"
#include "media/MediaOptions.h"

namespace grombolt {

class World;

// The grombolt binary: reads the command line, prepares the data folder and the log, loads the
// project and the first scene, and runs the frame loop until asked to quit or out of frames.
class Application {
 public:
  // Exit status: 0 for a clean run, 2 for bad input (command line, content, data folder).
  static int Main(int argc, char** argv);

 private:
  explicit Application(LaunchOptions options) : options_(std::move(options)) {}
  int Run();
  std::unique_ptr<World> MakeWorld();
  void RunFrames(World& world);
  MediaOptions MediaOptionsFor() const;

  LaunchOptions options_;
};

}  // namespace grombolt

#pragma once

#include <filesystem>
#include <memory>

#include "app/LaunchOptions.h"
#include "media/MediaOptions.h"

namespace grombolt {

class ComponentRegistry;
class World;

// Fills the registry with every component kind a binary's content may name.
using RegisterKinds = void (*)(ComponentRegistry& registry);

// The grombolt binary: reads the command line, prepares the data folder and the log, loads the
// project and the first scene, and runs the frame loop until asked to quit or out of frames.
class Application {
 public:
  // Exit status: 0 for a clean run, 2 for bad input (command line, content, data folder), 1 for
  // --autoplay on a scene with no battle that ends.
  // `contentFolder` is where content is read from unless --content names another.
  static int Main(int argc, char** argv, RegisterKinds registerKinds, const std::filesystem::path& contentFolder);

 private:
  Application(LaunchOptions options, RegisterKinds registerKinds)
      : options_(std::move(options)), registerKinds_(registerKinds) {}
  int Run();
  std::unique_ptr<World> MakeWorld();
  // The exit status of the run: 1 when --autoplay found no battle that ended.
  int RunFrames(World& world);
  MediaOptions MediaOptionsFor() const;

  LaunchOptions options_;
  RegisterKinds registerKinds_;
};

}  // namespace grombolt

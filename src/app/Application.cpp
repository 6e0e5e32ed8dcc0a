#include "app/Application.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <iostream>
#include <thread>

#include "app/ComponentCatalog.h"
#include "engine/ComponentRegistry.h"
#include "engine/ContentError.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

namespace grombolt {
namespace {

constexpr int kBadInput = 2;
constexpr double kFrameSeconds = 1.0 / 60;

std::optional<LaunchOptions> ParseCommandLine(int argc, char** argv, int& exitStatus) {
  LaunchOptions options;
  options.contentFolder = GROMBOLT_CONTENT_DIR;
  CLI::App cli{"Grombolt, a top-down tank action game"};
  cli.add_flag("--headless", options.headless, "Run without window, GL or audio");
  cli.add_option("--scene", options.scene, "Scene to start in (default: the first of the build list)");
  cli.add_option("--frames", options.frames, "Run this many frames of 1/60 s, then quit")->check(CLI::PositiveNumber);
  cli.add_option("--data", options.dataFolder, "Folder for settings, saves and log.txt");
  cli.add_option("--seed", options.seed, "Seed of the random source, for repeatable runs");
  cli.add_option("--content", options.contentFolder, "Content folder")->check(CLI::ExistingDirectory);
  cli.add_flag("--list-components", options.listComponents, "Print every component kind and its fields");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    exitStatus = cli.exit(e);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    cli.exit(e);
    exitStatus = kBadInput;
    return std::nullopt;
  }
  return options;
}

void PrintComponentKinds() {
  for (const auto& [name, kind] : ComponentRegistry::Global().kinds()) {
    std::cout << name << '\n';
    for (const FieldInfo& field : kind->fields()) std::cout << "  " << field.name << ": " << field.typeName << '\n';
    for (const MethodInfo& method : kind->methods()) {
      std::cout << "  " << method.name << "(" << method.arity << " argument(s))\n";
    }
  }
}

}  // namespace

int Application::Main(int argc, char** argv) {
  int exitStatus = 0;
  auto options = ParseCommandLine(argc, argv, exitStatus);
  if (!options) return exitStatus;
  return Application(std::move(*options)).Run();
}

int Application::Run() {
  ComponentCatalog::RegisterAll(ComponentRegistry::Global());
  if (options_.listComponents) {
    PrintComponentKinds();
    return 0;
  }
  std::unique_ptr<World> world;
  try {
    world = MakeWorld();
  } catch (const DataFolderError& e) {
    std::cerr << "grombolt: " << e.what() << '\n';
    return kBadInput;
  } catch (const ContentError& e) {
    Log::Error(e.what());
    return kBadInput;
  }
  RunFrames(*world);
  world->prefs().Save();
  world.reset();
  Log::CloseFile();
  return 0;
}

std::unique_ptr<World> Application::MakeWorld() {
  std::filesystem::path data = DataFolder::Resolve(options_.dataFolder);
  DataFolder::Prepare(data);
  Log::OpenFile(data / "log.txt");
  WorldSettings settings;
  settings.contentFolder = options_.contentFolder;
  settings.project = ProjectSettings::Load(settings.contentFolder / "project.json");
  settings.prefsFile = data / "prefs.json";
  settings.seed = options_.seed.value_or(static_cast<std::uint64_t>(std::random_device{}()));
  auto world = std::make_unique<World>(std::move(settings));
  std::string scene = options_.scene;
  if (scene.empty() && !world->project().buildScenes().empty()) scene = world->project().buildScenes().front();
  if (scene.empty()) throw ContentError("project.json", "", "scenes", "the build list of scenes is empty");
  world->scenes().LoadNow(scene);
  return world;
}

void Application::RunFrames(World& world) {
  if (options_.frames) {
    // Counted frames run as fast as they can, each one 1/60 s long: repeatable for tests.
    for (int i = 0; i < *options_.frames && !world.quitRequested(); ++i) world.Step(kFrameSeconds);
    return;
  }
  auto last = std::chrono::steady_clock::now();
  while (!world.quitRequested()) {
    auto now = std::chrono::steady_clock::now();
    world.Step(std::chrono::duration<double>(now - last).count());
    last = now;
    std::this_thread::sleep_until(now + std::chrono::duration<double>(kFrameSeconds));
  }
}

}  // namespace grombolt

#include "app/Application.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <thread>

#include "backends/ads/DesktopAds.h"
#include "engine/ComponentRegistry.h"
#include "engine/ContentError.h"
#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/Network.h"
#include "engine/ProjectSettings.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game/battle/GameManager.h"
#include "game/campaign/LevelProgressManager.h"
#include "game/campaign/MenuInGame.h"
#include "game/coop/SoloArenaStart.h"
#include "media/Media.h"
#include "media/input/InputScript.h"
#include "media/render/Quality.h"
#include "net/RoomClientService.h"

namespace grombolt {
namespace {

constexpr int kBadInput = 2;
constexpr double kFrameSeconds = 1.0 / 60;
// The bot gives up a battle after ten minutes of game time and says so; a scene that is still
// running a little later has no battle for it to play.
constexpr float kAutoplayLastSeconds = 610;
constexpr int kRealFrameMicroseconds = 16667;
constexpr int kNoBattle = 1;

// Set from a signal handler: an interrupt or a polite kill ends the run as closing the window does,
// so the settings, saves and the co-op room are left in order.
volatile std::sig_atomic_t stopSignalled = 0;

void OnStopSignal(int) { stopSignalled = 1; }

void ListenForStopSignals() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}

bool ShouldQuit(World& world) {
  if (stopSignalled) world.RequestQuit();
  return world.quitRequested();
}

// A command-line value that only the loaded project can refuse, such as a scene it does not list.
class LaunchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// CLI11 puts the option's name in front of a check's message, so the messages leave it out.
std::string CheckFrameCount(const std::string& text) {
  int frames = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frames);
  if (error != std::errc() || end != text.data() + text.size() || frames < 1) {
    return "expected a whole number of frames from 1 to " + std::to_string(std::numeric_limits<int>::max()) +
           ", got " + text;
  }
  return {};
}

std::string CheckRoomServer(const std::string& text) {
  std::string error;
  return net::ServerAddress::Parse(text, error) ? std::string() : error;
}

// A share from 0 to 1, such as 0.25.
std::string CheckShare(const std::string& text) {
  float share = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), share);
  if (error != std::errc() || end != text.data() + text.size() || !(share >= 0 && share <= 1)) {
    return "expected a number from 0 to 1, got " + text;
  }
  return {};
}

// "1280x720" into its two numbers; an error message when it is not that shape.
std::string ReadWindowSize(const std::string& text, LaunchOptions& options) {
  int width = 0;
  int height = 0;
  char separator = 0;
  char extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &separator, &height, &extra) != 3 || separator != 'x' ||
      width < 64 || height < 64 || width > 16384 || height > 16384) {
    return "expected WIDTHxHEIGHT such as 1280x720 (64 to 16384 each), got " + text;
  }
  options.windowWidth = width;
  options.windowHeight = height;
  return {};
}

std::optional<LaunchOptions> ParseCommandLine(int argc, char** argv, const std::filesystem::path& contentFolder,
                                              int& exitStatus) {
  LaunchOptions options;
  options.contentFolder = contentFolder.string();
  CLI::App cli{"Grombolt, a top-down tank action game"};
  cli.add_flag("--headless", options.headless, "Run without window, GL or audio");
  cli.add_option("--scene", options.scene, "Scene to start in (default: the first of the build list)");
  cli.add_option("--frames", options.frames, "Run this many frames of 1/60 s, then quit")->check(CheckFrameCount);
  cli.add_option("--data", options.dataFolder, "Folder for settings, saves and log.txt");
  cli.add_option("--seed", options.seed, "Seed of the random source, for repeatable runs");
  cli.add_option("--content", options.contentFolder, "Content folder")->check(CLI::ExistingDirectory);
  cli.add_flag("--list-components", options.listComponents, "Print every component kind and its fields");
  cli.add_option("--window", "Window size, e.g. 1280x720 (headless: the screen size code sees)")
      ->check([&options](const std::string& text) { return ReadWindowSize(text, options); });
  cli.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen (F11 toggles it)");
  cli.add_flag("--touch", options.touch, "The mouse acts as a finger; the game takes its touch paths");
  cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame (needs --frames)");
  cli.add_option("--input-script", options.inputScript, "Replay timed input from this file")->check(CLI::ExistingFile);
  cli.add_flag("--autoplay", options.autoplay, "A bot drives the player's tank and prints the battle's result");
  cli.add_flag("--offline", options.offline, "Run as on a device without a network (co-op and videos say so)");
  cli.add_option("--quality", options.quality, "Start at this quality level, 0 (lowest) to 5")
      ->check(CLI::Range(0, Quality::kLevels - 1));
  cli.add_option("--room-server", options.roomServer,
                 "Room server for co-op, HOST:PORT (default: the stored \"roomServer\", else one on this machine, "
                 "started inside the game when none answers)")
      ->check(CheckRoomServer);
  cli.add_option("--ads-fail-rate", options.adsFailRate, "Make this share of ad loads fail, 0 (none) to 1 (all)")
      ->check(CheckShare);
  try {
    cli.parse(argc, argv);
    if (options.screenshot && (!options.frames || options.headless)) {
      throw CLI::ValidationError("--screenshot", "needs --frames N and a window (not --headless)");
    }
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

// The scene asked for on the command line, else the first of the build list.
std::string StartScene(const std::string& asked, const ProjectSettings& project) {
  const std::vector<std::string>& scenes = project.buildScenes();
  if (scenes.empty()) throw ContentError("project.json", "", "scenes", "the build list of scenes is empty");
  if (asked.empty()) return scenes.front();
  if (project.BuildIndex(asked) >= 0) return asked;
  std::string listed;
  for (const std::string& name : scenes) listed += (listed.empty() ? "" : ", ") + name;
  throw LaunchError("--scene: \"" + asked + "\" is not in the build list of project.json; its scenes: " + listed);
}

constexpr const char* kMenuInGameScene = "MenuInGame";
constexpr const char* kCoopTutorialScene = "TutorialCoop";

// A battle started from the command line gets what the menus would have given it: the in-battle
// menu beside it and the campaign's current level set to it, so that its next, replay and menu
// buttons go where they would from the level selection.
void OpenAsFromTheMenus(World& world, const std::string& scene) {
  if (!world.FindFirst<GameManager>(true) || world.project().BuildIndex(kMenuInGameScene) < 0) return;
  world.scenes().LoadNow(kMenuInGameScene, LoadSceneMode::Additive);
  world.scenes().SetActiveScene(scene);
  MenuInGame::isCoop = scene == kCoopTutorialScene;
  LevelProgressManager::startLevelScene = scene;
}

void PrintComponentKinds(const ComponentRegistry& registry) {
  for (const auto& [name, kind] : registry.kinds()) {
    std::cout << name << '\n';
    for (const FieldInfo& field : kind->fields()) std::cout << "  " << field.name << ": " << field.typeName << '\n';
    for (const MethodInfo& method : kind->methods()) {
      std::cout << "  " << method.name << "(" << method.arity << " argument(s))\n";
    }
  }
}

// The room service co-op will find, with the server the command line named.
void InstallRoomService(World& world, const std::string& server) {
  net::RoomServiceSettings settings;
  std::string unused;
  settings.server = net::ServerAddress::Parse(server, unused);
  world.AddSystem(std::make_unique<net::RoomClientService>(world, std::move(settings)));
}

}  // namespace

int Application::Main(int argc, char** argv, RegisterKinds registerKinds, const std::filesystem::path& contentFolder) {
  int exitStatus = 0;
  auto options = ParseCommandLine(argc, argv, contentFolder, exitStatus);
  if (!options) return exitStatus;
  return Application(std::move(*options), registerKinds).Run();
}

int Application::Run() {
  if (options_.listComponents) {
    ComponentRegistry registry;
    registerKinds_(registry);
    PrintComponentKinds(registry);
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
  } catch (const InputScriptError& e) {
    Log::Error(e.what());
    return kBadInput;
  } catch (const LaunchError& e) {
    Log::Error(e.what());
    return kBadInput;
  }
  int status = 0;
  ListenForStopSignals();
  try {
    status = RunFrames(*world);
  } catch (const ContentError& e) {
    // Content loaded during play, such as a resource, is as bad as content loaded at the start; what
    // the player did until then is saved all the same.
    Log::Error(e.what());
    status = kBadInput;
  }
  world->prefs().Save();
  // The world waits for its background writes before it goes.
  world.reset();
  Log::CloseFile();
  return status;
}

std::unique_ptr<World> Application::MakeWorld() {
  std::filesystem::path data = DataFolder::Resolve(options_.dataFolder);
  DataFolder::Prepare(data);
  Log::OpenFile(data / "log.txt");
  WorldSettings settings;
  settings.contentFolder = options_.contentFolder;
  settings.compiledSceneFolder = GROMBOLT_COMPILED_SCENE_DIR;
  settings.project = ProjectSettings::Load(settings.contentFolder / "project.json");
  settings.dataFolder = data;
  settings.prefsFile = data / "prefs.json";
  settings.seed = options_.seed.value_or(static_cast<std::uint64_t>(std::random_device{}()));
  std::string scene = StartScene(options_.scene, settings.project);
  auto world = std::make_unique<World>(std::move(settings));
  registerKinds_(world->registry());
  Media::Install(*world, MediaOptionsFor());
  if (options_.offline) Network::Of(*world).SetReachability(NetworkReachability::NotReachable);
  if (options_.roomServer) InstallRoomService(*world, *options_.roomServer);
  if (options_.adsFailRate) DesktopAds::Install(*world, *options_.adsFailRate);
  // Counted frames repeat exactly, scene loads included.
  if (options_.frames) world->scenes().SetWaitForBackgroundReads(true);
  if (SoloArenaStart::IsCoopArena(scene)) {
    // A co-op arena opens through the room service, which loads it once the room is there.
    SoloArenaStart::Open(*world, scene);
  } else {
    world->scenes().LoadNow(scene);
    OpenAsFromTheMenus(*world, scene);
  }
  // After the scene, whose settings keeper puts the engine at the stored quality: the command line's
  // level is the one asked for this run.
  if (options_.quality) Quality::Of(*world).SetLevel(*options_.quality);
  return world;
}

MediaOptions Application::MediaOptionsFor() const {
  MediaOptions media;
  media.headless = options_.headless;
  media.width = options_.windowWidth;
  media.height = options_.windowHeight;
  media.fullscreen = options_.fullscreen;
  media.touch = options_.touch;
  media.autoplay = options_.autoplay;
  media.autoplayEndsRun = options_.autoplay && !options_.scene.empty();
  media.vsync = !options_.frames;
  if (options_.inputScript) media.inputScript = *options_.inputScript;
  media.soundFolder = GROMBOLT_SOUND_DIR;
  media.fontFolder = GROMBOLT_FONT_DIR;
  return media;
}

int Application::RunFrames(World& world) {
  if (options_.frames) {
    // Counted frames run as fast as they can, each one 1/60 s long: repeatable for tests.
    for (int i = 0; i < *options_.frames && !ShouldQuit(world); ++i) {
      if (options_.screenshot && i + 1 == *options_.frames) Media::RequestScreenshot(world, *options_.screenshot);
      world.Step(kFrameSeconds);
    }
    return 0;
  }
  if (options_.autoplay && options_.headless && !options_.scene.empty()) {
    // Nobody watches: the bot's battle runs as fast as the machine allows until it ends.
    while (!ShouldQuit(world) && world.time().time() < kAutoplayLastSeconds) {
      world.Step(kFrameSeconds);
      // A co-op arena comes through the room service, over the network: while it is on its way,
      // frames keep to real time so that the wait is not spent in a blink of game time.
      if (world.FindFirst<SoloArenaStart>()) std::this_thread::sleep_for(std::chrono::microseconds(kRealFrameMicroseconds));
    }
    if (!world.quitRequested()) {
      Log::Error("--autoplay: the scene \"" + options_.scene + "\" has no battle that ended");
      return kNoBattle;
    }
    return 0;
  }
  auto last = std::chrono::steady_clock::now();
  while (!ShouldQuit(world)) {
    auto now = std::chrono::steady_clock::now();
    world.Step(std::chrono::duration<double>(now - last).count());
    last = now;
    // Without a target rate the window's vsync paces the loop; headless, 60 frames a second.
    int rate = Media::TargetFrameRate(world);
    if (rate > 0) std::this_thread::sleep_until(now + std::chrono::duration<double>(1.0 / rate));
  }
  return 0;
}

}  // namespace grombolt

/*
 * Sets up everything a world needs to be shown, heard and controlled, and answers the loop's
 * questions about drawing. Install adds the systems one after another, and the renderer comes last
 * because it is handed a world that already holds the others. A missing window is an ordinary
 * state rather than an error: the later calls look the window up in the world and fall back when
 * there is none.
 */
#include "media/Media.h"

#include <stdexcept>

#include "engine/Log.h"
#include "engine/World.h"
#include "media/audio/Audio.h"
#include "media/audio/AudioClip.h"
#include "media/audio/SoundFolders.h"
#include "media/gl/GlRenderer.h"
#include "media/input/Input.h"
#include "media/input/InputScriptPlayer.h"
#include "media/render/MaterialLibrary.h"
#include "media/render/MeshFiles.h"
#include "media/render/Quality.h"
#include "media/render/Screen.h"
#include "media/sdl/SdlWindow.h"
#include "media/ui/EventSystem.h"

namespace grombolt {
namespace {

constexpr int kUnpacedFrameRate = 60;

SdlWindow* OpenWindow(World& world, const MediaOptions& options) {
  if (options.headless) return nullptr;
  // Only a std::runtime_error turns into a run without a window; any other exception leaves
  // Install.
  try {
    return &world.AddSystem(std::make_unique<SdlWindow>(world, options.width, options.height, options.fullscreen, options.vsync));
  } catch (const std::runtime_error& e) {
    Log::Warning(std::string(e.what()) + "; running without a window");
    return nullptr;
  }
}

void InstallAudio(World& world, const MediaOptions& options) {
  std::vector<std::filesystem::path> folders;
  // The folder from the options goes first because AudioClip::Named takes the first match, so a
  // sound there wins over one of the same name in the content.
  if (!options.soundFolder.empty()) folders.push_back(options.soundFolder);
  folders.push_back(world.contentFolder() / "sounds");
  world.AddSystem(std::make_unique<SoundFolders>(std::move(folders)));
  // The device depends on the option alone, so a run whose window failed to open can still have
  // sound.
  world.AddSystem(std::make_unique<Audio>(world, !options.headless));
}

// Null when the world has no window, so callers need a single check before they draw or count.
GlRenderer* RendererOf(const World& world) {
  auto* window = world.FindSystem<SdlWindow>();
  return window ? window->renderer() : nullptr;
}

}  // namespace

void Media::Install(World& world, const MediaOptions& options) {
  world.AddSystem(std::make_unique<MeshFiles>(world.contentFolder()));
  world.AddSystem(std::make_unique<Screen>(options.width, options.height));
  world.AddSystem(std::make_unique<Quality>());
  world.AddSystem(std::make_unique<MaterialLibrary>()).Load(world.contentFolder());
  SdlWindow* window = OpenWindow(world, options);
  // The script goes before the input, so its events count in the frame they are due.
  if (options.inputScript) {
    world.AddSystem(std::make_unique<InputScriptPlayer>(world, InputScript::Load(*options.inputScript)));
  }
  Input& input = world.AddSystem(std::make_unique<Input>(options.touch));
  input.SetAutoplay(options.autoplay);
  input.SetAutoplayEndsRun(options.autoplayEndsRun);
  world.AddSystem(std::make_unique<EventSystem>(world));
  InstallAudio(world, options);
  // The window may be null here even when the options did not ask for a headless run, because
  // OpenWindow also returns null after a failure.
  if (window) window->AttachRenderer(std::make_unique<GlRenderer>(world, world.contentFolder(), options.fontFolder));
}

bool Media::RequestScreenshot(World& world, const std::string& file) {
  GlRenderer* renderer = RendererOf(world);
  if (!renderer) {
    Log::Error("No screenshot " + file + ": nothing is drawn without a window");
    return false;
  }
  renderer->RequestScreenshot(file);
  return true;
}

int Media::LastFrameDrawCalls(const World& world) {
  GlRenderer* renderer = RendererOf(world);
  return renderer ? renderer->drawCalls() : 0;
}

int Media::TargetFrameRate(const World& world) {
  int target = Screen::Of(world).targetFrameRate();
  // Zero and negative targets both mean that the game set none: 30 gives 30 with or without a
  // window, while -1 gives 0 with a window and 60 without.
  if (target > 0) return target;
  return world.FindSystem<SdlWindow>() ? 0 : kUnpacedFrameRate;
}

}  // namespace grombolt

#pragma once

#include <memory>
#include <string>

#include "engine/EngineSystem.h"

struct SDL_Window;
union SDL_Event;

namespace grombolt {

class GlRenderer;
class SdlGamepads;
class World;

// The game's window with its OpenGL 3.3 core context. At the start of every frame it hands the
// window's events on: keys, mouse, fingers and game controllers to the input, size changes to the screen, focus loss
// and minimising as a pause (and their end as a resume) to every component, closing as quit.
// F11 switches fullscreen. After every frame its renderer draws and the picture is shown.
class SdlWindow : public EngineSystem {
 public:
  // Throws std::runtime_error when no window or context can be made (no display).
  SdlWindow(World& world, int width, int height, bool fullscreen, bool vsync);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void BeginFrame() override;
  void LateFrame() override;
  // The renderer lives no longer than the context it draws with.
  void AttachRenderer(std::unique_ptr<GlRenderer> renderer);
  GlRenderer* renderer() const { return renderer_.get(); }

 private:
  void Handle(const SDL_Event& event);
  void HandleWindowEvent(const SDL_Event& event);
  void HandleKey(const SDL_Event& event, bool down);
  void HandleMouse(const SDL_Event& event);
  void HandleFinger(const SDL_Event& event);
  void SetPaused(bool paused);
  void FollowFullscreenRequest();
  void UpdateScreenSize();

  World& world_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<SdlGamepads> gamepads_;
  bool paused_ = false;
  bool fullscreen_ = false;
};

}  // namespace grombolt

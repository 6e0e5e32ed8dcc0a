/*
 * Opens an SDL window with an OpenGL context, feeds what happens to it into the world, and shows
 * each drawn frame. BeginFrame first applies a pending fullscreen change, then empties SDL's event
 * queue through Handle, which sorts events by kind and leaves those it doesn't know to the
 * gamepads. Pointer positions are turned from SDL's top-left origin to the game's bottom-left one
 * before they are queued. LateFrame draws and swaps once a renderer is attached.
 */
#include "media/sdl/SdlWindow.h"

#include <SDL2/SDL.h>

#include <stdexcept>

#include "engine/Log.h"
#include "engine/World.h"
#include "media/gl/GlRenderer.h"
#include "media/input/Input.h"
#include "media/render/Screen.h"
#include "media/sdl/SdlGamepads.h"
#include "media/sdl/SdlKeys.h"

namespace grombolt {

SdlWindow::SdlWindow(World& world, int width, int height, bool fullscreen, bool vsync)
    : world_(world), fullscreen_(fullscreen) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("No window can be opened: ") + SDL_GetError());
  }
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow("Grombolt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    // The message is copied before the cleanup, whose SDL calls could replace it. A constructor
    // that throws gets no destructor call, so the window and subsystems are released here.
    std::string reason = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("No OpenGL 3.3 window can be opened: " + reason);
  }
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);
  gamepads_ = std::make_unique<SdlGamepads>(world_);
  // Screen starts out agreeing with fullscreen_, so the first frame sees no change to apply.
  Screen::Of(world_).SetFullscreen(fullscreen);
  UpdateScreenSize();
}

SdlWindow::~SdlWindow() {
  // Members are destroyed only after this body, when the context would already be gone, so the
  // renderer is reset by hand first.
  renderer_.reset();
  gamepads_.reset();
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::AttachRenderer(std::unique_ptr<GlRenderer> renderer) { renderer_ = std::move(renderer); }

void SdlWindow::LateFrame() {
  if (!renderer_) return;
  renderer_->Draw();
  SDL_GL_SwapWindow(window_);
}

void SdlWindow::UpdateScreenSize() {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  Screen::Of(world_).SetSize(w, h);
}

void SdlWindow::BeginFrame() {
  FollowFullscreenRequest();
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

void SdlWindow::FollowFullscreenRequest() {
  // Screen holds the mode asked for and fullscreen_ the one last applied. F11 only changes the
  // request, and events are read after this step, so the switch comes at the start of the next
  // frame.
  bool wanted = Screen::Of(world_).fullscreen();
  if (wanted == fullscreen_) return;
  fullscreen_ = wanted;
  SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  UpdateScreenSize();
}

void SdlWindow::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: world_.RequestQuit(); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event); break;
    case SDL_KEYDOWN: HandleKey(event, true); break;
    case SDL_KEYUP: HandleKey(event, false); break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: HandleMouse(event); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleFinger(event); break;
    default: gamepads_->Handle(event); break;
  }
}

void SdlWindow::HandleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: SetPaused(false); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreenSize(); break;
    default: break;
  }
}

void SdlWindow::SetPaused(bool paused) {
  // Minimising can bring both a minimise and a focus-loss event; only a real change is passed on,
  // so components get one pause.
  if (paused == paused_) return;
  paused_ = paused;
  world_.SendApplicationPaused(paused);
}

void SdlWindow::HandleKey(const SDL_Event& event, bool down) {
  // A held key sends repeated key-downs; dropping them gives one KeyDown per press and keeps F11
  // from flipping back and forth.
  if (event.key.repeat) return;
  if (down && event.key.keysym.sym == SDLK_F11) {
    Screen& screen = Screen::Of(world_);
    screen.SetFullscreen(!screen.fullscreen());
  }
  if (auto key = SdlKeys::FromKeycode(event.key.keysym.sym)) {
    Input::Of(world_).Queue({down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, *key, 0, 0, {}});
  }
}

void SdlWindow::HandleMouse(const SDL_Event& event) {
  // Touch screens also send made-up mouse events; the fingers themselves count instead.
  if (event.motion.which == SDL_TOUCH_MOUSEID) return;
  // SDL counts y downwards from the top: on a screen 1080 high, y 100 becomes 980.
  float height = static_cast<float>(Screen::Of(world_).height());
  InputEvent e;
  if (event.type == SDL_MOUSEMOTION) {
    e.type = InputEvent::Type::MouseMove;
    e.position = {static_cast<float>(event.motion.x), height - static_cast<float>(event.motion.y)};
  } else {
    e.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
    // Left is 0, right is 1, and the middle and side buttons all count as 2.
    e.button = event.button.button == SDL_BUTTON_LEFT ? 0 : event.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
    e.position = {static_cast<float>(event.button.x), height - static_cast<float>(event.button.y)};
  }
  Input::Of(world_).Queue(e);
}

void SdlWindow::HandleFinger(const SDL_Event& event) {
  const Screen& screen = Screen::Of(world_);
  InputEvent e;
  e.type = event.type == SDL_FINGERDOWN   ? InputEvent::Type::TouchDown
           : event.type == SDL_FINGERMOTION ? InputEvent::Type::TouchMove
                                            : InputEvent::Type::TouchUp;
  e.finger = static_cast<int>(event.tfinger.fingerId);
  // Finger positions are fractions of the window, not pixels: (0.25, 0.25) on 1920 by 1080 becomes
  // (480, 810).
  e.position = {event.tfinger.x * static_cast<float>(screen.width()), (1 - event.tfinger.y) * static_cast<float>(screen.height())};
  Input::Of(world_).Queue(e);
}

}  // namespace grombolt

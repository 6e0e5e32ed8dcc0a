/*
 * Translates SDL game controller events into the game's own input events. Handle sorts each event
 * by type. Open and Close keep the map of open pads by instance id, and Move and Press drop events
 * from pads not in it. What remains goes to the world's Input through Queue, so the game sees a
 * pad added before it sees that pad move.
 */
#include "media/sdl/SdlGamepads.h"

#include <SDL2/SDL.h>

#include <optional>

#include "engine/Log.h"
#include "engine/World.h"
#include "media/input/Input.h"

namespace grombolt {
namespace {

// SDL's stick values run from -32768 to 32767, so the far negative end comes out a hair beyond 1
// in size.
constexpr float kStickTravel = 32767;
constexpr float kTriggerTravel = 32767;

// An axis with no counterpart gives nullopt, which makes Move ignore the event.
std::optional<GamepadAxis> AxisOf(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
    default: return std::nullopt;
  }
}

// Buttons not listed, such as the shoulders and stick clicks, give nullopt and are ignored by
// Press.
std::optional<GamepadButton> ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    default: return std::nullopt;
  }
}

// SDL's sticks point y down; the game's point y up, as the screen's do.
float ValueOf(GamepadAxis axis, Sint16 raw) {
  // A raw -16384 on LeftY comes out as about 0.5, while the same value on LeftX gives about -0.5.
  float value = static_cast<float>(raw);
  switch (axis) {
    case GamepadAxis::LeftY:
    case GamepadAxis::RightY: return -value / kStickTravel;
    case GamepadAxis::LeftTrigger:
    case GamepadAxis::RightTrigger: return value / kTriggerTravel;
    default: return value / kStickTravel;
  }
}

}  // namespace

SdlGamepads::SdlGamepads(World& world) : world_(world) {
  // A failure here is only logged, and the game runs on without pads. SDL also sends added events
  // for pads already plugged in at the start, so no scan is needed.
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) Log::Info(std::string("Game controllers are not available: ") + SDL_GetError());
}

SdlGamepads::~SdlGamepads() {
  // Pads must be closed while the subsystem is still running. It is quit only if its start
  // succeeded, since SDL counts starts and quits.
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The input is looked up when needed: the window, and so this, is made before it.
void SdlGamepads::Queue(const InputEvent& event) const { Input::Of(world_).Queue(event); }

void SdlGamepads::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which); break;
    case SDL_CONTROLLERAXISMOTION: Move(event); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: Press(event); break;
    default: break;
  }
}

// For an added pad SDL names the device index; every later event names the instance id.
void SdlGamepads::Open(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Warning(std::string("A game controller could not be opened: ") + SDL_GetError());
    return;
  }
  // The instance id stays the same while the pad is connected, whereas device indices shift as
  // pads come and go.
  int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (open_.contains(id)) {
    SDL_GameControllerClose(controller);  // announced twice; it holds a reference per open
    return;
  }
  open_[id] = controller;
  // SDL returns null for a pad without a known name, and a null pointer must not be appended to a
  // string.
  const char* name = SDL_GameControllerName(controller);
  Log::Info(std::string("Game controller plugged in: ") + (name ? name : "unnamed"));
  InputEvent added;
  added.type = InputEvent::Type::GamepadAdded;
  added.gamepad = id;
  Queue(added);
}

void SdlGamepads::Close(int instanceId) {
  auto found = open_.find(instanceId);
  // A pad that never opened was never announced to the game, so its removal is not reported
  // either.
  if (found == open_.end()) return;
  // Closed before the erase, which discards the stored pointer.
  SDL_GameControllerClose(found->second);
  open_.erase(found);
  Log::Info("Game controller pulled out");
  InputEvent removed;
  removed.type = InputEvent::Type::GamepadRemoved;
  removed.gamepad = instanceId;
  Queue(removed);
}

void SdlGamepads::Move(const SDL_Event& event) {
  std::optional<GamepadAxis> axis = AxisOf(event.caxis.axis);
  // Checked before the event is built, because dereferencing an empty axis below would be
  // undefined.
  if (!axis || !open_.contains(event.caxis.which)) return;
  InputEvent moved;
  moved.type = InputEvent::Type::GamepadMove;
  moved.gamepad = event.caxis.which;
  moved.axis = *axis;
  moved.value = ValueOf(*axis, event.caxis.value);
  Queue(moved);
}

void SdlGamepads::Press(const SDL_Event& event) {
  std::optional<GamepadButton> button = ButtonOf(event.cbutton.button);
  if (!button || !open_.contains(event.cbutton.which)) return;
  InputEvent pressed;
  // Handle passes only the two button types here, so whatever is not a press is a release.
  pressed.type = event.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::GamepadButtonDown : InputEvent::Type::GamepadButtonUp;
  pressed.gamepad = event.cbutton.which;
  pressed.padButton = *button;
  Queue(pressed);
}

}  // namespace grombolt

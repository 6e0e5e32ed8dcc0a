/*
 * Turns queued raw events into the state the game reads during a frame. BeginFrame wipes what
 * belonged to the last frame, ages the touches, then applies the queue in order of arrival. Held
 * state lasts across frames, while the down and up flags and the pointer transitions last for one.
 * Mouse and touch share the transition list, and on a touch platform the left button is routed
 * through ApplyTouch as finger 0. Controllers are kept by id, with one of them active for reading.
 */
#include "media/input/Input.h"

#include <algorithm>

#include "engine/World.h"

namespace grombolt {

Input& Input::Of(const World& world) {
  if (Input* input = world.FindSystem<Input>()) return *input;
  // One object shared by every world without an input, so a setting changed on it shows for all of
  // them.
  static Input none;
  return none;
}

void Input::BeginFrame() {
  // Clearing has to come before the events are applied, or this frame's own presses would be
  // wiped.
  ClearFrameEdges();
  AgeTouches();
  std::vector<InputEvent> events;
  // Swapping empties the queue before the loop, so each event is applied once and later ones wait
  // for the next frame.
  events.swap(queued_);
  for (const InputEvent& event : events) Apply(event);
}

void Input::ClearFrameEdges() {
  down_.fill(false);
  up_.fill(false);
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  padDown_.fill(false);
  padUp_.fill(false);
  transitions_.clear();
}

// Fingers lifted last frame leave the list; the others rest until they move again.
void Input::AgeTouches() {
  // Removal must come first: the loop below would turn a lifted finger into a resting one that
  // stays in the list.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& touch : touches_) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = Vector2::zero();
  }
}

void Input::Apply(const InputEvent& event) {
  using Type = InputEvent::Type;
  switch (event.type) {
    case Type::KeyDown: return ApplyKey(event.key, true);
    case Type::KeyUp: return ApplyKey(event.key, false);
    case Type::MouseMove: return ApplyMouseMove(event.position);
    case Type::MouseDown: return ApplyMouseButton(event.button, true, event.position);
    case Type::MouseUp: return ApplyMouseButton(event.button, false, event.position);
    case Type::TouchDown: return ApplyTouch(event.finger, TouchPhase::Began, event.position);
    case Type::TouchMove: return ApplyTouch(event.finger, TouchPhase::Moved, event.position);
    case Type::TouchUp: return ApplyTouch(event.finger, TouchPhase::Ended, event.position);
    case Type::GamepadAdded: return AddGamepad(event.gamepad);
    case Type::GamepadRemoved: return RemoveGamepad(event.gamepad);
    case Type::GamepadMove: return MoveGamepad(event.gamepad, event.axis, event.value);
    case Type::GamepadButtonDown: return PressGamepadButton(event.gamepad, event.padButton, true);
    case Type::GamepadButtonUp: return PressGamepadButton(event.gamepad, event.padButton, false);
  }
}

// A press and release within one frame set both down_ and up_ and leave held_ false, so a quick
// tap is still seen.
void Input::ApplyKey(Key key, bool down) {
  if (held_[Index(key)] == down) return;  // key repeat
  held_[Index(key)] = down;
  (down ? down_ : up_)[Index(key)] = true;
}

void Input::ApplyMouseButton(int button, bool down, Vector2 position) {
  // Buttons beyond the three tracked ones are dropped whole, their position included.
  if (button < 0 || button >= kMouseButtons) return;
  auto b = static_cast<std::size_t>(button);
  mousePosition_ = position;
  // A repeated state moves the pointer position but raises no edge and no transition.
  if (mouseHeld_[b] == down) return;
  mouseHeld_[b] = down;
  (down ? mouseDown_ : mouseUp_)[b] = true;
  if (button != 0) return;
  if (touchPlatform_) {
    // ApplyTouch records the transition itself, so only one of the two branches may add it;
    // otherwise a click would count twice.
    ApplyTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, position);
  } else {
    transitions_.push_back({PointerTransition::kMouse, down ? PointerTransition::Phase::Down : PointerTransition::Phase::Up, position});
  }
}

void Input::ApplyMouseMove(Vector2 position) {
  if (position == mousePosition_) return;
  mousePosition_ = position;
  if (touchPlatform_) {
    // A mouse moving with no button held has no counterpart in touch, so it makes neither a touch
    // nor a transition.
    if (mouseHeld_[0]) ApplyTouch(0, TouchPhase::Moved, position);
  } else {
    transitions_.push_back({PointerTransition::kMouse, PointerTransition::Phase::Move, position});
  }
}

// Keeps one entry for each finger. A second Began for a listed finger restarts its entry, which
// also covers a finger that lifts and lands again within a frame.
void Input::ApplyTouch(int finger, TouchPhase phase, Vector2 position) {
  auto found = std::find_if(touches_.begin(), touches_.end(), [finger](const Touch& t) { return t.fingerId == finger; });
  if (phase == TouchPhase::Began) {
    if (found == touches_.end()) {
      touches_.push_back({finger, position, Vector2::zero(), TouchPhase::Began});
    } else {
      *found = {finger, position, Vector2::zero(), TouchPhase::Began};
    }
  } else {
    if (found == touches_.end()) return;  // a move or lift of a finger we never saw go down
    // Several moves in one frame add up: from x = 10 to 14 and then 11 gives 4 - 3 = 1, the
    // distance from where the frame began.
    found->deltaPosition += position - found->position;
    found->position = position;
    // A finger that went down this frame keeps Began until the next frame unless it lifts.
    if (phase == TouchPhase::Ended || found->phase != TouchPhase::Began) found->phase = phase;
  }
  auto pointerPhase = phase == TouchPhase::Began   ? PointerTransition::Phase::Down
                      : phase == TouchPhase::Moved ? PointerTransition::Phase::Move
                                                   : PointerTransition::Phase::Up;
  // The touch entry holds one phase only, so a tap within a frame shows there as Ended; this list
  // keeps both its Down and its Up.
  transitions_.push_back({finger, pointerPhase, position});
}

void Input::AddGamepad(int id) {
  // Connect resets the inputs, so announcing a known id again puts that controller at rest.
  gamepads_[id].Connect();
  if (activeGamepad_ < 0) activeGamepad_ = id;
}

// A controller pulled out mid-drive must not leave the tank driving: its state goes with it.
void Input::RemoveGamepad(int id) {
  gamepads_.erase(id);
  // Erased before this choice, so the removed controller cannot be picked again. The map is
  // ordered, so the lowest id left takes over: of 0, 2 and 5, losing an active 2 selects 0.
  if (activeGamepad_ == id) activeGamepad_ = gamepads_.empty() ? -1 : gamepads_.begin()->first;
}

// A controller that speaks before it was announced (a script, a late event) counts as plugged in.
void Input::MoveGamepad(int id, GamepadAxis axis, float value) {
  if (!gamepads_.contains(id)) AddGamepad(id);
  gamepads_[id].Set(axis, value);
  // The value is stored either way, but only a firm one takes over: a stick at 0.1 does not, at
  // -0.3 it does, and a trigger has to pass 0.5. NaN fails the comparison.
  if (Gamepad::IsDeliberate(axis, value)) activeGamepad_ = id;
}

// A button pressed is always on purpose, so its controller becomes the one read.
void Input::PressGamepadButton(int id, GamepadButton button, bool down) {
  if (!gamepads_.contains(id)) AddGamepad(id);
  Gamepad& pad = gamepads_[id];
  // A repeated state stops here, before it could raise an edge or change the active controller.
  if (pad.button(button) == down) return;
  pad.SetButton(button, down);
  (down ? padDown_ : padUp_)[PadIndex(button)] = true;
  // A release does not take over, so letting go of one controller leaves the other active.
  if (down) activeGamepad_ = id;
}

// An active id of -1 matches no entry and gives the resting controller. The reference to a real
// one holds until that controller is removed, as adding others does not move map entries.
const Gamepad& Input::gamepad() const {
  static const Gamepad none;
  auto found = gamepads_.find(activeGamepad_);
  return found == gamepads_.end() ? none : found->second;
}

// Opposite keys cancel to 0, and a letter held with its arrow still counts once, so the result
// stays within -1 to 1.
float Input::KeyPair(Key negative, Key positive, Key negativeArrow, Key positiveArrow) const {
  float value = 0;
  if (GetKey(negative) || GetKey(negativeArrow)) value -= 1;
  if (GetKey(positive) || GetKey(positiveArrow)) value += 1;
  return value;
}

float Input::GetAxis(std::string_view name) const {
  if (name == "Horizontal") return KeyPair(Key::A, Key::D, Key::Left, Key::Right);
  if (name == "Vertical") return KeyPair(Key::S, Key::W, Key::Down, Key::Up);
  return 0;
}

// A button number out of range reads as not held instead of indexing past the array.
bool Input::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtons && mouseHeld_[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtons && mouseDown_[static_cast<std::size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && mouseUp_[static_cast<std::size_t>(button)];
}

// The index is a place in the list, not a finger id, and places shift as fingers lift. The pointer
// is good only until the next BeginFrame, which may erase or add entries.
const Touch* Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) return nullptr;
  return &touches_[static_cast<std::size_t>(index)];
}

}  // namespace grombolt

#pragma once

#include <array>
#include <map>
#include <string_view>
#include <vector>

#include "engine/EngineSystem.h"
#include "media/input/Gamepad.h"
#include "media/input/InputEvent.h"
#include "media/input/Key.h"
#include "media/input/Touch.h"

namespace grombolt {

class World;

// Keyboard, mouse, touch and game controllers as the game reads them during a frame. Raw events queued by the
// window, an input script or a test are applied at the start of the next frame, so "went down
// this frame" means the same thing however the event arrived.
class Input : public EngineSystem {
 public:
  static constexpr int kMouseButtons = 3;

  // The world's input, or a quiet one that reads nothing when the world has none.
  static Input& Of(const World& world);

  explicit Input(bool touchPlatform = false) : touchPlatform_(touchPlatform) {}

  void Queue(const InputEvent& event) { queued_.push_back(event); }
  void BeginFrame() override;

  bool GetKey(Key key) const { return held_[Index(key)]; }
  bool GetKeyDown(Key key) const { return down_[Index(key)]; }
  bool GetKeyUp(Key key) const { return up_[Index(key)]; }
  // "Horizontal" (A/D, Left/Right) and "Vertical" (S/W, Down/Up): -1, 0 or 1; 0 for other names.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const { return GetAxis(name); }

  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector2 mousePosition() const { return mousePosition_; }

  // The controller last handled on purpose (pushed past its dead zone, a trigger pulled); one
  // unplugged and at rest when none is plugged in. Controllers come and go while the game runs.
  const Gamepad& gamepad() const;
  // A controller button held on that controller; pressed or released this frame on any of them.
  bool GetGamepadButton(GamepadButton button) const { return gamepad().button(button); }
  bool GetGamepadButtonDown(GamepadButton button) const { return padDown_[PadIndex(button)]; }
  bool GetGamepadButtonUp(GamepadButton button) const { return padUp_[PadIndex(button)]; }

  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch* GetTouch(int index) const;
  // With --touch the mouse acts as finger 0 and the game takes its touch paths.
  bool touchPlatform() const { return touchPlatform_; }
  void SetTouchPlatform(bool touch) { touchPlatform_ = touch; }
  // With --autoplay a bot drives the player's tank; the devices still feed the widgets.
  bool autoplay() const { return autoplay_; }
  void SetAutoplay(bool autoplay) { autoplay_ = autoplay; }

  // The pointer presses, moves and releases of this frame in the order they happened, for the
  // event system: a press and release in one frame still make a click.
  const std::vector<PointerTransition>& pointerTransitions() const { return transitions_; }

 private:
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  static std::size_t PadIndex(GamepadButton button) { return static_cast<std::size_t>(button); }
  void ClearFrameEdges();
  void AgeTouches();
  void Apply(const InputEvent& event);
  void ApplyKey(Key key, bool down);
  void ApplyMouseButton(int button, bool down, Vector2 position);
  void ApplyMouseMove(Vector2 position);
  void ApplyTouch(int finger, TouchPhase phase, Vector2 position);
  void AddGamepad(int id);
  void RemoveGamepad(int id);
  void MoveGamepad(int id, GamepadAxis axis, float value);
  void PressGamepadButton(int id, GamepadButton button, bool down);
  float KeyPair(Key negative, Key positive, Key negativeArrow, Key positiveArrow) const;

  bool touchPlatform_;
  bool autoplay_ = false;
  std::vector<InputEvent> queued_;
  std::array<bool, kKeyCount> held_{};
  std::array<bool, kKeyCount> down_{};
  std::array<bool, kKeyCount> up_{};
  std::array<bool, kMouseButtons> mouseHeld_{};
  std::array<bool, kMouseButtons> mouseDown_{};
  std::array<bool, kMouseButtons> mouseUp_{};
  Vector2 mousePosition_;
  std::vector<Touch> touches_;
  std::vector<PointerTransition> transitions_;
  std::array<bool, kGamepadButtonCount> padDown_{};
  std::array<bool, kGamepadButtonCount> padUp_{};
  std::map<int, Gamepad> gamepads_;
  int activeGamepad_ = -1;
};

}  // namespace grombolt

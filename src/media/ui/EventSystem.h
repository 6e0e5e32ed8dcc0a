#pragma once

#include <map>
#include <string_view>

#include "engine/EngineSystem.h"
#include "engine/Ref.h"
#include "media/input/InputEvent.h"
#include "media/ui/MenuNavigator.h"
#include "media/ui/PointerHandler.h"

namespace grombolt {

class Object;
class World;

// Sends the mouse and every finger to the topmost user-interface graphic under it: press,
// release, click (released on what it pressed), and drag once it has moved a few pixels. Each
// event goes up from the object hit to the first one that takes it. Lays the canvases out at the
// start and end of every frame, so positions read in a frame are current. The keyboard and gamepad
// reach the menus through its navigator.
class EventSystem : public EngineSystem {
 public:
  // Movement before a press becomes a drag, in screen pixels.
  static constexpr float kDragThreshold = 10;

  explicit EventSystem(World& world) : world_(world), navigator_(world) {}

  void BeginFrame() override;
  void LateFrame() override;

  // The topmost graphic that takes pointers at a screen position, or null.
  Object* Raycast(Vector2 screenPosition) const;
  // Clicks the widget at `path` as a pointer would, at its centre. False, after logging, when
  // there is no active object there or nothing on it takes a click.
  bool Press(std::string_view path);
  void Layout() const;
  // The widget the keyboard or gamepad selection is on, or null.
  Selectable* selected() const { return navigator_.selected(); }

 private:
  struct PointerState {
    Ref<Object> pressed;
    Ref<Object> dragTarget;
    Vector2 pressPosition;
    Vector2 lastPosition;
    bool dragging = false;
  };

  void Handle(const PointerTransition& transition);
  void PointerDown(int id, Vector2 position);
  void PointerMove(int id, Vector2 position);
  void PointerUp(int id, Vector2 position);
  // The object that took the event, searching from `from` upwards; null when none did.
  Object* Send(Object* from, PointerEventType type, const PointerEventData& data) const;
  static Object* FindTaker(Object* from, PointerEventType type);
  static PointerEventData DataOf(int id, Vector2 position, const PointerState& state);

  World& world_;
  std::map<int, PointerState> pointers_;
  MenuNavigator navigator_;
};

}  // namespace grombolt

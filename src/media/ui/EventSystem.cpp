/*
 * Turns the frame's pointer transitions into events on user-interface objects. A press raycasts
 * for the graphic under it and remembers, by pointer id, which object owns the press and which
 * would take a drag; later moves and the release work from that memory. Events climb the parents
 * to the first object with a willing handler, and every willing handler on that object gets them.
 * The navigator runs last and is told whether there were pointer transitions.
 */
#include "media/ui/EventSystem.h"

#include <string>

#include "engine/Log.h"
#include "engine/World.h"
#include "media/input/Input.h"
#include "media/render/Screen.h"
#include "media/ui/Canvas.h"
#include "media/ui/Graphic.h"

namespace grombolt {
namespace {

std::vector<PointerHandler*> TakersOn(const Object& object, PointerEventType type) {
  std::vector<PointerHandler*> takers;
  for (const auto& component : object.components()) {
    auto* handler = dynamic_cast<PointerHandler*>(component.get());
    if (handler && component->isActiveAndEnabled() && handler->TakesPointerEvent(type)) takers.push_back(handler);
  }
  return takers;
}

}  // namespace

void EventSystem::Layout() const {
  const Screen& screen = Screen::Of(world_);
  for (Canvas* canvas : Canvas::InDrawOrder(world_)) canvas->Layout(screen.width(), screen.height());
}

void EventSystem::BeginFrame() {
  // Raycasts read the rectangles set by the layout, so it must come before the transitions are
  // handled.
  Layout();
  const auto& transitions = Input::Of(world_).pointerTransitions();
  for (const PointerTransition& transition : transitions) Handle(transition);
  navigator_.Update(!transitions.empty());
}

void EventSystem::LateFrame() { Layout(); }

void EventSystem::Handle(const PointerTransition& transition) {
  switch (transition.phase) {
    case PointerTransition::Phase::Down: return PointerDown(transition.pointerId, transition.position);
    case PointerTransition::Phase::Move: return PointerMove(transition.pointerId, transition.position);
    case PointerTransition::Phase::Up: return PointerUp(transition.pointerId, transition.position);
  }
}

Object* EventSystem::Raycast(Vector2 screenPosition) const {
  auto canvases = Canvas::InDrawOrder(world_);
  // Both loops run backwards through the draw order, so the graphic drawn last, on the highest
  // canvas, is found first.
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    auto items = (*canvas)->Items();
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
      if (!item->graphic->raycastTarget || !item->screenRect.Contains(screenPosition)) continue;
      // A graphic masked away at this point doesn't block the search; what lies behind it can
      // still be hit.
      if (item->clip && !item->clip->Contains(screenPosition)) continue;
      return &item->graphic->object();
    }
  }
  return nullptr;
}

Object* EventSystem::FindTaker(Object* from, PointerEventType type) {
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
    if (!TakersOn(t->object(), type).empty()) return &t->object();
  }
  return nullptr;
}

Object* EventSystem::Send(Object* from, PointerEventType type, const PointerEventData& data) const {
  Object* taker = FindTaker(from, type);
  if (!taker) return nullptr;
  // The handler list is collected before any handler runs, and its pointers are good only while
  // the object lives, so the Ref is checked before each call.
  Ref<Object> alive(taker);
  for (PointerHandler* handler : TakersOn(*taker, type)) {
    if (!alive) break;  // a handler destroyed its own object
    handler->OnPointerEvent(type, data);
  }
  return taker;
}

PointerEventData EventSystem::DataOf(int id, Vector2 position, const PointerState& state) {
  // The last field is the movement since the previous event, not since the press; on the press
  // itself it is zero.
  return {id, position, state.pressPosition, position - state.lastPosition};
}

void EventSystem::PointerDown(int id, Vector2 position) {
  PointerState state;
  state.pressPosition = state.lastPosition = position;
  Object* hit = Raycast(position);
  Object* pressed = Send(hit, PointerEventType::PointerDown, DataOf(id, position, state));
  // A widget that only takes clicks still owns the press, so its release can click it.
  state.pressed = pressed ? pressed : FindTaker(hit, PointerEventType::PointerClick);
  // The drag target is looked up apart from the press: a button inside a draggable panel owns the
  // press while the panel gets the drag.
  state.dragTarget = FindTaker(hit, PointerEventType::Drag);
  pointers_[id] = state;
}

void EventSystem::PointerMove(int id, Vector2 position) {
  auto found = pointers_.find(id);
  // Moves without a press, such as a hovering mouse, send nothing.
  if (found == pointers_.end()) return;
  PointerState& state = found->second;
  if (Object* target = state.dragTarget.get()) {
    // A press at (100, 100) moved to (106, 108) has gone exactly 10 pixels, so the drag begins;
    // the same move sends BeginDrag and then Drag.
    if (!state.dragging && Vector2::Distance(position, state.pressPosition) >= kDragThreshold) {
      state.dragging = true;
      Send(target, PointerEventType::BeginDrag, DataOf(id, position, state));
    }
    if (state.dragging) Send(target, PointerEventType::Drag, DataOf(id, position, state));
  }
  state.lastPosition = position;
}

void EventSystem::PointerUp(int id, Vector2 position) {
  auto found = pointers_.find(id);
  if (found == pointers_.end()) return;
  // The state is copied because erasing the entry ends the reference, and the events below still
  // need it.
  PointerState state = found->second;
  pointers_.erase(found);
  PointerEventData data = DataOf(id, position, state);
  if (Object* pressed = state.pressed.get()) {
    Send(pressed, PointerEventType::PointerUp, data);
    Object* clickTaker = FindTaker(Raycast(position), PointerEventType::PointerClick);
    // The pressed object is read again, since its PointerUp handler may have destroyed it. Only
    // the release point counts, so sliding off and back still clicks, even after a drag.
    if (clickTaker && clickTaker == state.pressed.get()) Send(clickTaker, PointerEventType::PointerClick, data);
  }
  if (Object* dragged = state.dragTarget.get(); dragged && state.dragging) {
    Send(dragged, PointerEventType::EndDrag, data);
  }
}

bool EventSystem::Press(std::string_view path) {
  Object* object = world_.Find(path);
  Object* taker = object ? FindTaker(object, PointerEventType::PointerClick) : nullptr;
  // The object at the path must take the click itself; one that only a parent would take is
  // refused.
  if (!taker || taker != object) {
    Log::Error("No widget to press at \"" + std::string(path) + "\"");
    return false;
  }
  Vector2 centre;
  if (auto* rect = object->GetComponent<RectTransform>()) centre = rect->screenRect().center();
  PointerState state;
  state.pressPosition = state.lastPosition = centre;
  // No raycast is made, so a covered widget is clicked too, and it gets no PointerDown or
  // PointerUp.
  Send(object, PointerEventType::PointerClick, DataOf(PointerTransition::kMouse, centre, state));
  return true;
}

}  // namespace grombolt

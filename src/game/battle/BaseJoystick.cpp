/*
 * Turns finger drags on a background image into a knob position and an axis for subclasses. Start
 * records the knob's rest position and its travel radius, which the pointer handlers measure
 * against, so it has to run before them. The Touch hooks do nothing here; the drag and release
 * handlers move the knob before calling theirs.
 */
#include "game/battle/BaseJoystick.h"

#include <algorithm>
#include <cmath>

#include "game/battle/ControlEvents.h"
#include "game/campaign/OthersManager.h"
#include "platform/schema.h"

namespace grombolt {

void BaseJoystick::Describe(ComponentKind& kind) { kind.Field("centerJoystick", &BaseJoystick::centerJoystick); }

void BaseJoystick::Start() {
  rectTransform = GetComponent<RectTransform>();
  if (Transform* k = knob()) startCenterPosition_ = {k->position().x, k->position().y};
  lastCenterPosition_ = Vector3::zero();
  // Half the background's width after scaling: 200 wide at a scale of 0.5 lets the knob travel 50.
  if (rectTransform) maxRadius_ = rectTransform->sizeDelta.x * transform().lossyScale().x * 0.5f;
  if (OthersManager::IsTouchControl()) AddPointerEntries();
}

void BaseJoystick::AddPointerEntries() {
  ControlEvents::Add(*this, PointerEventType::Drag, &BaseJoystick::OnDrag);
  ControlEvents::Add(*this, PointerEventType::PointerDown, &BaseJoystick::OnPointerDown);
  ControlEvents::Add(*this, PointerEventType::PointerUp, &BaseJoystick::OnPointerUp);
}

void BaseJoystick::TouchBegan(const PointerEventData& data) { (void)data; }

void BaseJoystick::TouchMoved(const PointerEventData& data, Vector2 axis) {
  (void)data;
  (void)axis;
}

void BaseJoystick::TouchEnded(const PointerEventData& data, Vector3 pos) {
  (void)data;
  (void)pos;
}

void BaseJoystick::OnPointerDown(const PointerEventData& data) { TouchBegan(data); }

void BaseJoystick::OnDrag(const PointerEventData& data) {
  Transform* k = knob();
  if (!k) return;
  Vector2 start = startCenterPosition_;
  float angle = std::atan2(data.position.y - start.y, data.position.x - start.x);
  float r = std::min(Vector2::Distance(start, data.position), maxRadius_);
  k->SetPosition({start.x + std::cos(angle) * r, start.y + std::sin(angle) * r, 0});
  Vector3 moved = k->position();
  // Dividing by the travel radius keeps the axis within the unit circle: with a radius of 50, a
  // finger 80 to the right leaves the knob at 50 and gives (1, 0).
  Vector2 axis{(moved.x - start.x) / maxRadius_, (moved.y - start.y) / maxRadius_};
  lastCenterPosition_ = k->localPosition();
  TouchMoved(data, axis);
}

void BaseJoystick::OnPointerUp(const PointerEventData& data) {
  if (Transform* k = knob()) k->SetPosition({startCenterPosition_.x, startCenterPosition_.y, 0});
  // The knob is already back at rest, so the hook gets the local position saved by the last drag.
  TouchEnded(data, lastCenterPosition_);
}

Vector3 BaseJoystick::knobLocalPosition() const {
  Transform* k = knob();
  return k ? k->localPosition() : Vector3::zero();
}

}  // namespace grombolt

/*
 * Maps a pointer's horizontal place to a value, shows it by moving the fill's and handle's
 * anchors, and tells bindings and listeners. Pointer input and outside callers both go through
 * SetValue, which limits the value and ignores one that changes nothing.
 */
#include "media/ui/Slider.h"

#include <cmath>

#include "engine/ComponentKind.h"
#include "engine/math/MathUtil.h"
#include "media/ui/RectTransform.h"
#include "media/ui/UiFields.h"

namespace grombolt {

void Slider::Describe(ComponentKind& kind) {
  Selectable::Describe(kind);
  kind.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value_)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Method("SetValue", &Slider::SetValue);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 7 gives -3
  // / -10 = 0.3.
  if (maxValue == minValue) return 0;
  return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetValue(float value) {
  // Clamp gets its bounds in order even when minValue is the larger.
  float low = std::min(minValue, maxValue);
  float high = std::max(minValue, maxValue);
  float wanted = Clamp(wholeNumbers ? std::round(value) : value, low, high);
  // Dragging within one whole number, say from 3.6 to 4.2, stays at 4 and notifies nobody again.
  if (wanted == value_) return;
  value_ = wanted;
  ShowValue();
  for (const MethodBinding& binding : onValueChanged) binding.Invoke(value_);
  // Iterates over a copy, so a listener may add another without invalidating the loop.
  auto listeners = listeners_;
  for (const auto& listener : listeners) listener(value_);
}

// Changes only the horizontal anchors; the rectangles follow at their next Layout.
void Slider::ShowValue() {
  float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin = {0, fill->anchorMin.y};
    fill->anchorMax = {t, fill->anchorMax.y};
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->anchorMin = {t, handle->anchorMin.y};
    handle->anchorMax = {t, handle->anchorMax.y};
  }
}

void Slider::SetFromPointer(Vector2 position) {
  auto* own = GetComponent<RectTransform>();
  if (!own || !IsInteractable()) return;
  Rect area = own->screenRect();
  if (area.width <= 0) return;
  // With the area at x 100 and 200 wide, a pointer at 150 gives 0.25, or 2 on a 0 to 8 range. Past
  // either edge the value stays at that end.
  SetValue(minValue + (maxValue - minValue) * Clamp01((position.x - area.x) / area.width));
}

bool Slider::TakesPointerEvent(PointerEventType type) const {
  return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
         type == PointerEventType::BeginDrag || type == PointerEventType::Drag;
}

void Slider::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
  // Returns early so that a release never changes the value.
  if (type == PointerEventType::PointerUp) {
    SetPressed(false);
    return;
  }
  if (type == PointerEventType::PointerDown) SetPressed(IsInteractable());
  SetFromPointer(data.position);
}

}  // namespace grombolt

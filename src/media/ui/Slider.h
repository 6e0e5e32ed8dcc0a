#pragma once

#include <functional>
#include <vector>

#include "media/ui/MethodBinding.h"
#include "media/ui/Selectable.h"

namespace grombolt {

class RectTransform;

// A value between `minValue` and `maxValue` set by pressing or dragging along the slider's width.
// The fill stretches from the left edge to the value; the handle sits at the value.
class Slider : public Selectable {
 public:
  static void Describe(ComponentKind& kind);

  float value() const { return value_; }
  float normalizedValue() const;
  void SetValue(float value);
  void AddListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

  void Start() override { ShowValue(); }
  bool TakesPointerEvent(PointerEventType type) const override;
  void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  std::vector<MethodBinding> onValueChanged;

 private:
  void SetFromPointer(Vector2 position);
  void ShowValue();

  float value_ = 0;
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace grombolt

#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

namespace grombolt {

// An on-screen stick: a background with a knob that follows the finger within half the
// background's width. Subclasses decide what a press, a drag and a release do.
class BaseJoystick : public Component {
 public:
  static void Describe(ComponentKind& kind);

  Ref<Image> centerJoystick;
  Ref<RectTransform> rectTransform;

  void Start() override;

  virtual void TouchBegan(const PointerEventData& data);
  virtual void TouchMoved(const PointerEventData& data, Vector2 axis);
  virtual void TouchEnded(const PointerEventData& data, Vector3 pos);

  void OnPointerDown(const PointerEventData& data);
  void OnDrag(const PointerEventData& data);
  void OnPointerUp(const PointerEventData& data);

  float maxRadius() const { return maxRadius_; }

 protected:
  // The knob's position relative to the background.
  Vector3 knobLocalPosition() const;

 private:
  Transform* knob() const { return centerJoystick ? &centerJoystick->transform() : nullptr; }
  void AddPointerEntries();

  Vector2 startCenterPosition_;
  Vector3 lastCenterPosition_;
  float maxRadius_ = 0;
};

}  // namespace grombolt

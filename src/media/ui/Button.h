#pragma once

#include <functional>
#include <vector>

#include "media/ui/MethodBinding.h"
#include "media/ui/Selectable.h"

namespace grombolt {

// Calls its handlers when a pointer pressed on it is released on it, when pressed by path, or when
// submitted from the keyboard or a gamepad. A `cancel` button is also what Escape (the Android
// back key) and the gamepad's B press on the topmost menu.
class Button : public Selectable {
 public:
  static void Describe(ComponentKind& kind);

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  // What a completed press does; skipped while not interactable.
  void Click();
  void Submit() override { Click(); }

  bool TakesPointerEvent(PointerEventType type) const override;
  void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

  std::vector<MethodBinding> onClick;
  bool cancel = false;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace grombolt

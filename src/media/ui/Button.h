#pragma once

#include <functional>
#include <vector>

#include "media/ui/MethodBinding.h"
#include "media/ui/Selectable.h"

namespace grombolt {

// Calls its handlers when a pointer pressed on it is released on it, or when pressed by path.
class Button : public Selectable {
 public:
  static void Describe(ComponentKind& kind);

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  // What a completed press does; skipped while not interactable.
  void Click();

  bool TakesPointerEvent(PointerEventType type) const override;
  void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

  std::vector<MethodBinding> onClick;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace grombolt

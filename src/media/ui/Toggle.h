#pragma once

#include <functional>
#include <vector>

#include "media/ui/MethodBinding.h"
#include "media/ui/Selectable.h"

namespace grombolt {

// An on/off switch. A click flips it; every change calls the handlers with the new state (a
// handler method may take the state as a bool or take nothing).
class Toggle : public Selectable {
 public:
  static void Describe(ComponentKind& kind);

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void AddListener(std::function<void(bool)> listener) { listeners_.push_back(std::move(listener)); }

  void Start() override { ShowState(); }
  void Submit() override;
  bool TakesPointerEvent(PointerEventType type) const override;
  void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

  // The check mark, shown while on.
  Ref<Graphic> graphic;
  std::vector<MethodBinding> onValueChanged;

 private:
  void ShowState();

  bool isOn_ = true;
  std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace grombolt

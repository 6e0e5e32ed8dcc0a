#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "media/ui/MethodBinding.h"
#include "media/ui/PointerHandler.h"

namespace grombolt {

template <>
struct EnumNames<PointerEventType> {
  static constexpr std::array names{"PointerDown", "PointerUp", "PointerClick", "BeginDrag", "Drag", "EndDrag"};
};

// An entry of an event trigger written in content: the method gets the pointer's screen position
// as a Vector2 when it takes an argument.
struct EventTriggerEntry {
  PointerEventType eventID = PointerEventType::PointerDown;
  MethodBinding callback;
};

// Passes chosen pointer events on its object to the entries added by code or content.
class EventTrigger : public Component, public PointerHandler {
 public:
  using Callback = std::function<void(const PointerEventData&)>;
  static void Describe(ComponentKind& kind);

  void AddEntry(PointerEventType type, Callback callback) { added_.push_back({type, std::move(callback)}); }

  bool TakesPointerEvent(PointerEventType type) const override;
  void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

  std::vector<EventTriggerEntry> triggers;

 private:
  std::vector<std::pair<PointerEventType, Callback>> added_;
};

}  // namespace grombolt

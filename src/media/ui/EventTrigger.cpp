/*
 * Lets an object react to chosen pointer events through entries read from content or added by
 * code. The codec reads and copies the content entries; when an event arrives, these run first,
 * then the ones from code.
 */
#include "media/ui/EventTrigger.h"

#include <algorithm>

#include "engine/ComponentKind.h"
#include "media/ui/UiFields.h"

namespace grombolt {

void FieldCodec<EventTriggerEntry>::Read(const Json& j, EventTriggerEntry& out, ReadContext& context) {
  // Both keys are required; the error quotes the JSON it got.
  if (!j.is_object() || !j.contains("eventID") || !j.contains("callback")) {
    throw FieldError("expected {\"eventID\": name, \"callback\": {\"object\", \"component\", \"method\"}}, got " + j.dump());
  }
  FieldCodec<PointerEventType>::Read(j.at("eventID"), out.eventID, context);
  FieldCodec<MethodBinding>::Read(j.at("callback"), out.callback, context);
}

void FieldCodec<EventTriggerEntry>::Copy(const EventTriggerEntry& from, EventTriggerEntry& to, const CloneMap& map) {
  to.eventID = from.eventID;
  FieldCodec<MethodBinding>::Copy(from.callback, to.callback, map);
}

void EventTrigger::Describe(ComponentKind& kind) { kind.Field("triggers", &EventTrigger::triggers); }

bool EventTrigger::TakesPointerEvent(PointerEventType type) const {
  // Only types with an entry are taken: a trigger with just a Drag entry lets clicks climb on to a
  // parent.
  return std::any_of(triggers.begin(), triggers.end(), [type](const auto& e) { return e.eventID == type; }) ||
         std::any_of(added_.begin(), added_.end(), [type](const auto& e) { return e.first == type; });
}

void EventTrigger::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
  for (const EventTriggerEntry& entry : triggers) {
    // Content methods are offered only the position, while callbacks from code get the whole event
    // data.
    if (entry.eventID == type) entry.callback.Invoke(data.position);
  }
  // An entry may add entries; go over the ones there were.
  auto added = added_;
  for (const auto& [entryType, callback] : added) {
    if (entryType == type) callback(data);
  }
}

}  // namespace grombolt

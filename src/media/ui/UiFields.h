#pragma once

// How the widgets' value types (method calls, event trigger entries) are read from content.
// Included where they are read or described; kept out of the widget headers for the JSON library.

#include "engine/FieldCodec.h"
#include "media/ui/EventTrigger.h"
#include "media/ui/MethodBinding.h"

namespace grombolt {

template <>
struct FieldCodec<MethodBinding> {
  static const char* TypeName() { return "method call"; }
  static void Read(const Json& j, MethodBinding& out, ReadContext& context);
  static void Copy(const MethodBinding& from, MethodBinding& to, const CloneMap& map);
};

template <>
struct FieldCodec<EventTriggerEntry> {
  static const char* TypeName() { return "event trigger entry"; }
  static void Read(const Json& j, EventTriggerEntry& out, ReadContext& context);
  static void Copy(const EventTriggerEntry& from, EventTriggerEntry& to, const CloneMap& map);
};

}  // namespace grombolt

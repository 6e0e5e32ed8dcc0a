#pragma once

#include <optional>
#include <string_view>

#include "game/services/DateTimeBinary.h"
#include "platform/engine.h"

namespace grombolt {

// A moment kept in stored settings as date-time text.
class StoredMoment {
 public:
  using TimePoint = DateTimeBinary::TimePoint;

  // None when the key is missing, or, after a warning that names it, when its text is no moment:
  // the caller then starts afresh as on a first start.
  static std::optional<TimePoint> Read(const Prefs& prefs, std::string_view key);
  static void Write(Prefs& prefs, std::string_view key, TimePoint time);
};

}  // namespace grombolt

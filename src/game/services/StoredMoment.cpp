/*
 * Keeps moments in Prefs as the decimal text of DateTimeBinary. Write only sets the value;
 * GiftManager and OfflineManager call Save themselves afterwards.
 */
#include "game/services/StoredMoment.h"

#include <string>

namespace grombolt {

std::optional<StoredMoment::TimePoint> StoredMoment::Read(const Prefs& prefs, std::string_view key) {
  // A missing key returns early, so a first start logs no warning.
  if (!prefs.HasKey(key)) return std::nullopt;
  const std::string text = prefs.GetString(key);
  std::optional<TimePoint> time = DateTimeBinary::FromText(text);
  if (!time) Log::Warning("stored setting \"" + std::string(key) + "\": \"" + text + "\" is not a date-time; starting it afresh");
  return time;
}

void StoredMoment::Write(Prefs& prefs, std::string_view key, TimePoint time) {
  prefs.SetString(key, DateTimeBinary::ToText(time));
}

}  // namespace grombolt

#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace grombolt {

// The 64-bit date-time text under which stored settings keep moments ("lastimeWatch",
// "lastimePlay"), readable by every other user of the format: the two top bits tell the kind of
// the time (binary 10: a local time, kept as UTC; 01: UTC; 00: an unspecified wall-clock time), the
// lower 62 bits count 100-nanosecond ticks since the start of 1 January of year 1.
class DateTimeBinary {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // Always written as a local time, as the format's other users write "now".
  static std::int64_t ToBinary(TimePoint time);
  static std::optional<TimePoint> FromBinary(std::int64_t binary);
  static std::string ToText(TimePoint time);
  // None for text that is not a whole decimal 64-bit number.
  static std::optional<TimePoint> FromText(std::string_view text);
};

}  // namespace grombolt

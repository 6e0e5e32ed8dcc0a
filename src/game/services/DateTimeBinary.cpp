#include "game/services/DateTimeBinary.h"

#include <charconv>
#include <ctime>

namespace grombolt {

namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

constexpr std::int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;
constexpr std::int64_t kTicksPerDay = 864'000'000'000;
constexpr std::int64_t kTicksMask = (std::int64_t{1} << 62) - 1;
constexpr std::int64_t kTicksWrap = std::int64_t{1} << 62;
constexpr std::uint64_t kKindLocal = std::uint64_t{2} << 62;
constexpr std::uint64_t kKindUtc = std::uint64_t{1} << 62;

std::int64_t TicksOf(DateTimeBinary::TimePoint time) {
  return std::chrono::floor<Ticks>(time.time_since_epoch()).count() + kTicksAtUnixEpoch;
}

// None for a moment the system clock cannot hold (its range is some centuries around 1970).
std::optional<DateTimeBinary::TimePoint> TimeOf(std::int64_t ticks) {
  using Duration = DateTimeBinary::TimePoint::duration;
  constexpr std::int64_t kLimit = std::chrono::duration_cast<Ticks>(Duration::max()).count() - 1;
  const std::int64_t sinceEpoch = ticks - kTicksAtUnixEpoch;
  if (sinceEpoch > kLimit || sinceEpoch < -kLimit) return std::nullopt;
  return DateTimeBinary::TimePoint(std::chrono::duration_cast<Duration>(Ticks(sinceEpoch)));
}

// An unspecified time is the wall clock of this machine: it is placed by the local zone's offset
// at that moment.
std::optional<DateTimeBinary::TimePoint> FromLocalWallClock(std::int64_t ticks) {
  const std::int64_t seconds = (ticks - kTicksAtUnixEpoch) / 10'000'000;
  const std::time_t asIfUtc = static_cast<std::time_t>(seconds);
  std::tm wall{};
  gmtime_r(&asIfUtc, &wall);
  wall.tm_isdst = -1;
  const std::time_t utc = mktime(&wall);
  const std::int64_t offsetTicks = (static_cast<std::int64_t>(asIfUtc) - static_cast<std::int64_t>(utc)) * 10'000'000;
  return TimeOf(ticks - offsetTicks);
}

}  // namespace

std::int64_t DateTimeBinary::ToBinary(TimePoint time) {
  std::int64_t ticks = TicksOf(time);
  // A moment just after the start of year 1 in a zone east of UTC lies before it in UTC.
  if (ticks < 0) ticks += kTicksWrap;
  return static_cast<std::int64_t>(kKindLocal | static_cast<std::uint64_t>(ticks));
}

std::optional<DateTimeBinary::TimePoint> DateTimeBinary::FromBinary(std::int64_t binary) {
  const std::uint64_t bits = static_cast<std::uint64_t>(binary);
  std::int64_t ticks = binary & kTicksMask;
  if (bits & kKindLocal) {
    if (ticks > kTicksWrap - kTicksPerDay) ticks -= kTicksWrap;
    return TimeOf(ticks);
  }
  if (bits & kKindUtc) return TimeOf(ticks);
  return FromLocalWallClock(ticks);
}

std::string DateTimeBinary::ToText(TimePoint time) { return std::to_string(ToBinary(time)); }

std::optional<DateTimeBinary::TimePoint> DateTimeBinary::FromText(std::string_view text) {
  std::int64_t binary = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, binary);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return FromBinary(binary);
}

}  // namespace grombolt

/*
 * Turns the time since the stored last play into a capped reward, then stores the present moment
 * as the new last play.
 */
#include "game/services/OfflineManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "game/services/StoredMoment.h"
#include "platform/clock.h"

namespace grombolt {

OfflineManager& OfflineManager::getInstance() {
  static OfflineManager instance;
  return instance;
}

void OfflineManager::Init(World& world) {
  Prefs& prefs = world.prefs();
  const StoredMoment::TimePoint now = WallClock::Of(world).Now();
  // With no stored moment the last play counts as now: that gives 0 hours and leaves the reward
  // alone.
  const StoredMoment::TimePoint lastPlay = StoredMoment::Read(prefs, kLastPlayKey).value_or(now);
  const double hours = std::chrono::duration<double, std::ratio<3600>>(now - lastPlay).count();
  if (hours > 0) {
    // Halves go to the even neighbour (2.5 hours count as 2): the default rounding mode does that.
    const int wholeHours = static_cast<int>(std::min(std::nearbyint(hours), double{kMaxReward}));
    // The hours were capped before the cast, so even a gap of many years fits an int. 3.4 hours
    // count as 3 and give 150; 5 hours give 250, cut to 200.
    offlineReward = std::min(wholeHours * kRewardPerHour, kMaxReward);
  }
  StoredMoment::Write(prefs, kLastPlayKey, now);
  prefs.Save();
}

}  // namespace grombolt

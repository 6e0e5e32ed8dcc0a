/*
 * Counts down a stored allowance of gifts and restores it in Start once 24 hours have passed since
 * the stored moment. The count and the moment sit under separate settings keys and are read back
 * only in Start, so a game left running past the 24 hours refills at its next Start.
 */
#include "game/services/GiftManager.h"

#include <chrono>

#include "game/services/StoredMoment.h"
#include "platform/clock.h"

namespace grombolt {

Ref<GiftManager> GiftManager::instance;

void GiftManager::Created() {
  // A second manager stays (kept across loads too) but the first one remains the instance.
  if (!instance) instance = this;
  world().KeepAcrossLoads(object());
}

void GiftManager::Start() {
  Prefs& prefs = world().prefs();
  const std::optional<StoredMoment::TimePoint> lastGift = StoredMoment::Read(prefs, kLastGiftKey);
  if (!lastGift) {
    StoreNowAsLastGift();
    Refill();
    return;
  }
  if (WallClock::Of(world()).Now() - *lastGift < std::chrono::hours(24)) {
    countAds = prefs.GetInt(kCountKey, kDailyGifts);
    return;
  }
  Refill();
}

// Each gift moves the stored moment to now, so after gifts at 10:00 and 15:00 the refill is due at
// 15:00 the next day. The count is set before StoreNowAsLastGift so that the Save in there covers
// both values.
void GiftManager::GetGift() {
  --countAds;
  world().prefs().SetInt(kCountKey, countAds);
  StoreNowAsLastGift();
}

void GiftManager::Refill() {
  countAds = kDailyGifts;
  world().prefs().SetInt(kCountKey, countAds);
  world().prefs().Save();
}

void GiftManager::StoreNowAsLastGift() {
  StoredMoment::Write(world().prefs(), kLastGiftKey, WallClock::Of(world()).Now());
  world().prefs().Save();
}

}  // namespace grombolt

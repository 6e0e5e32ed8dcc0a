#pragma once

#include "platform/engine.h"

namespace grombolt {

// The daily allowance of gifts: five a day, refilled at a start a whole day after the last gift
// was taken. Kept in stored settings; one lives for the whole run.
class GiftManager : public Component {
 public:
  static constexpr int kDailyGifts = 5;
  static constexpr const char* kCountKey = "countAds";
  static constexpr const char* kLastGiftKey = "lastimeWatch";

  static Ref<GiftManager> instance;

  void Created() override;
  void Start() override;

  bool CheckGift() const { return countAds > 0; }
  // Takes one gift whether or not one is left: callers ask CheckGift first.
  void GetGift();

  int countAds = 0;

 private:
  void Refill();
  void StoreNowAsLastGift();
};

}  // namespace grombolt

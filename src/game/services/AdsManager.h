#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/ads.h"
#include "platform/engine.h"

namespace grombolt {

// The game's one ad controller: it starts the ad network once analytics is ready, keeps a banner,
// an interstitial and a rewarded video loaded (failed loads retry after a growing delay), paces the
// interstitials by the two remote delays, runs the rewarded videos of the reward buttons and asks
// for an app-open ad after the splash and on each return to the app. Every step is reported to
// analytics. The first one made becomes `instance` and the splash's way to the ads; each is kept
// across scene loads.
class AdsManager : public Component {
 public:
  using Callback = std::function<void()>;
  using Moment = std::chrono::system_clock::time_point;

  static Ref<AdsManager> instance;
  static void Describe(ComponentKind& kind);

  int isInitialize = 0;
  std::string bannerID;
  std::string videoID;
  std::string interID;
  bool showBanner = false;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  Callback rewardAdsCloseCallback;
  Callback rewardAdsRewardedCallback;
  Callback interCallback;
  int removeAds = 0;
  Moment lastTimeCloseInter;
  Moment lastTimeCloseReward;
  std::string menu;
  std::string buttonName;
  bool showAds = false;
  bool earnReward = false;
  bool isReadyToShowOpenAppAds = false;
  int blockAds = 1;

  void Created() override;
  void Destroyed() override;
  void ApplicationPaused(bool paused) override;

  void InitAds();
  void ShowBanner(const std::string& type = {});
  void HideBanner(const std::string& type = {});
  void ShowInterstitialAds(const std::string& location, const std::string& buttonName, Callback closeCallback = {});
  void ShowRewardVideo(const std::string& location, const std::string& buttonName, Callback rewardedCallback,
                       Callback closeCallback = {}, Callback loadFailCallback = {});
  void ShowAppOpenAds();
  void BlockAds(int block);
  void SetTurnOffAds();
  bool isRewardVideoAvaiable() const;
  bool isInterstalAdsReady() const;

  // Seconds before the next load after `failures` failed loads in a row: 2, 4, … 64, then 64.
  static float RetryDelay(int failures);

 private:
  void RequestAds();
  void RequestRewardVideo();
  void RequestBanner();
  void RequestInterstitial();
  void LoadRewardedAd();
  void LoadInterstitial();

  void BannerLoaded();
  void InterstitialClosed();
  void InterstitialFailedToShow();
  void RewardEarned();
  void RewardedClosed();
  void RewardedFailedToShow();
  // The load notifications of an interstitial or a rewarded video: a load resets `attempts`, a
  // failed one retries later.
  AdNotifications FullScreenNotifications(const char* adsType, int AdsManager::*attempts, const char* loadName,
                                          void (AdsManager::*load)());
  // Counts one more failed load and loads again after the retry delay.
  void RetryLater(int& attempts, const char* adsType, const char* loadName, void (AdsManager::*load)());
  // Wraps a member notification so that it does nothing once the controller is gone.
  Callback Notify(void (AdsManager::*handler)());

  bool PacingAllows() const;
  void Report(const char* event, const char* adsType) const;
  Moment Now() const;
  Ads* Network() const;
};

}  // namespace grombolt

/*
 * Drives banner, interstitial and rewarded ads through one network object and reports their steps
 * to AnalyticsManager. InitAds must run first: its completion callback sets isInitialize and
 * creates and loads the three ad kinds. From then on the network's notifications drive the flow: a
 * failed full-screen load schedules a retry, and a closed or unshowable ad loads the next one.
 * Show calls store the caller's callbacks, screen and button in members, because the later
 * notifications carry none of them. Two stored switches, removeAds and blockAds, and the times of
 * the last ads decide whether an interstitial may appear.
 */
#include "game/services/AdsManager.h"

#include <algorithm>
#include <utility>

#include "game/frontend/SplashScene.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvalleUtils.h"
#include "platform/clock.h"
#include "platform/schema.h"

namespace grombolt {

Ref<AdsManager> AdsManager::instance;

namespace {

constexpr const char* kVideo = "Video";
constexpr const char* kBanner = "Banner";
constexpr const char* kInterstitial = "Interstitial";

// Keeps fractions of a second, so the result compares directly with the delays, which are doubles
// in seconds.
double SecondsBetween(AdsManager::Moment from, AdsManager::Moment to) {
  return std::chrono::duration<double>(to - from).count();
}

}  // namespace

void AdsManager::Describe(ComponentKind& kind) {
  kind.Field("bannerID", &AdsManager::bannerID).Field("videoID", &AdsManager::videoID).Field("interID", &AdsManager::interID);
}

void AdsManager::Created() {
  // The build's own ad units, unless the scene names others.
  if (bannerID.empty()) bannerID = GROMBOLT_AD_BANNER_ID;
  if (videoID.empty()) videoID = GROMBOLT_AD_VIDEO_ID;
  if (interID.empty()) interID = GROMBOLT_AD_INTERSTITIAL_ID;
  // With nothing stored the value is 1, so banners and interstitials stay blocked until BlockAds
  // is called with another value.
  blockAds = world().prefs().GetInt("blockAds", 1);
  if (!instance) {
    instance = this;
    // The splash waits for the ads to initialise and asks for the app-open ad through these.
    SplashScene::adsReady = [] { return AdsManager::instance && AdsManager::instance->isInitialize == 1; };
    SplashScene::showAppOpenAds = [] {
      if (AdsManager::instance) AdsManager::instance->ShowAppOpenAds();
    };
  }
  world().KeepAcrossLoads(object());
}

void AdsManager::Destroyed() {
  // A later copy never took over the splash hooks, so its destruction must leave those of the
  // first one in place.
  if (instance.get() != this) return;
  SplashScene::adsReady = nullptr;
  SplashScene::showAppOpenAds = nullptr;
}

void AdsManager::InitAds() {
  // Read here and not in Created, so until InitAds runs removeAds keeps its initial 0.
  removeAds = world().prefs().GetInt("removeAds", 0);
  Ref<AdsManager> self = this;
  Ads::Install(world()).Initialize([self] {
    if (!self) return;
    // Set before the requests, because BannerLoaded goes through HideBanner and ShowBanner, which
    // both return while this is 0.
    self->isInitialize = 1;
    self->RequestAds();
  });
  // Backdating both times by 24 hours lets the first interstitial pass the pacing: 86400 seconds
  // is far more than a delay of 45.
  const Moment aDayAgo = Now() - std::chrono::hours(24);
  lastTimeCloseInter = aDayAgo;
  lastTimeCloseReward = aDayAgo;
  AnalyticsManager::adDelays.interstitial_rv_delay = AnalyticsManager::GetDoubleValue("interstitial_rv_delay");
  AnalyticsManager::adDelays.interstitial_delay = AnalyticsManager::GetDoubleValue("interstitial_delay");
}

void AdsManager::RequestAds() {
  RequestRewardVideo();
  RequestBanner();
  RequestInterstitial();
}

AdsManager::Callback AdsManager::Notify(void (AdsManager::*handler)()) {
  Ref<AdsManager> self = this;
  return [self, handler] {
    if (self) (self.get()->*handler)();
  };
}

// The attempt counter is passed as a member pointer and not as a reference, so it is resolved
// against the controller only after the callback has checked that the controller still exists.
AdNotifications AdsManager::FullScreenNotifications(const char* adsType, int AdsManager::*attempts, const char* loadName,
                                                    void (AdsManager::*load)()) {
  Ref<AdsManager> self = this;
  AdNotifications notifications;
  notifications.loaded = [self, adsType, attempts] {
    if (!self) return;
    self->Report("LoadedAds", adsType);
    self.get()->*attempts = 0;
  };
  notifications.failedToLoad = [self, adsType, attempts, loadName, load](const std::string&) {
    if (self) self->RetryLater(self.get()->*attempts, adsType, loadName, load);
  };
  return notifications;
}

void AdsManager::RequestRewardVideo() {
  Report("LoadAds", kVideo);
  AdNotifications notifications =
      FullScreenNotifications(kVideo, &AdsManager::rewardedRetryAttempt, "LoadRewardedAd", &AdsManager::LoadRewardedAd);
  // The network passes a reason text, which this wrapper drops so that a handler without
  // parameters can be used.
  notifications.failedToShow = [failed = Notify(&AdsManager::RewardedFailedToShow)](const std::string&) { failed(); };
  notifications.rewardEarned = Notify(&AdsManager::RewardEarned);
  notifications.closed = Notify(&AdsManager::RewardedClosed);
  // Create hands over the notifications before the load starts, so the load's result has somewhere
  // to go.
  Network()->Create(AdKind::RewardedVideo, videoID, std::move(notifications));
  LoadRewardedAd();
}

void AdsManager::RequestBanner() {
  Report("LoadAds", "banner");
  Ref<AdsManager> self = this;
  AdNotifications notifications;
  notifications.loaded = Notify(&AdsManager::BannerLoaded);
  // Unlike the two full-screen kinds, a failed banner load is only reported; no retry is scheduled
  // here.
  notifications.failedToLoad = [self](const std::string&) {
    if (self) self->Report("LoadFailAds", kBanner);
  };
  Network()->Create(AdKind::Banner, bannerID, std::move(notifications));
  Network()->Load(AdKind::Banner);
  showBanner = false;
}

void AdsManager::RequestInterstitial() {
  Report("LoadAds", kInterstitial);
  AdNotifications notifications = FullScreenNotifications(kInterstitial, &AdsManager::interstitialRetryAttempt,
                                                          "LoadInterstitial", &AdsManager::LoadInterstitial);
  notifications.failedToShow = [failed = Notify(&AdsManager::InterstitialFailedToShow)](const std::string&) { failed(); };
  notifications.closed = Notify(&AdsManager::InterstitialClosed);
  Network()->Create(AdKind::Interstitial, interID, std::move(notifications));
  LoadInterstitial();
}

void AdsManager::LoadRewardedAd() {
  if (Ads* network = Network()) network->Load(AdKind::RewardedVideo);
}

void AdsManager::LoadInterstitial() {
  if (Ads* network = Network()) network->Load(AdKind::Interstitial);
}

// The clamp keeps the shift between 1 and 6: 0 failures give 2 seconds, 3 give 8, and 9 give 64.
// Without the upper bound a long run of failures would shift past the width of an int.
float AdsManager::RetryDelay(int failures) { return static_cast<float>(1 << std::clamp(failures, 1, 6)); }

void AdsManager::RetryLater(int& attempts, const char* adsType, const char* loadName, void (AdsManager::*load)()) {
  Report("LoadFailAds", adsType);
  // Raised before the delay is computed, so the first failure waits RetryDelay(1), which is 2
  // seconds. A successful load sets the counter back to 0.
  ++attempts;
  Schedule(loadName, RetryDelay(attempts), [this, load] { (this->*load)(); });
}

void AdsManager::BannerLoaded() {
  if (AnalyticsManager* analytics = AnalyticsManager::instance()) analytics->OnBannerShow();
  Report("LoadedAds", kBanner);
  HideBanner();
  if (!showBanner) ShowBanner();
}

void AdsManager::ShowBanner(const std::string&) {
  if (removeAds == 1 || isInitialize == 0 || blockAds == 1) return;
  // Set only when the checks above pass. HideBanner leaves it alone, so it records that a show was
  // requested, not that the banner is visible now.
  showBanner = true;
  Report("ShowAds", kBanner);
  if (Ads* network = Network()) network->Show(AdKind::Banner);
}

void AdsManager::HideBanner(const std::string&) {
  if (removeAds == 1 || isInitialize == 0) return;
  Report("HideAds", kBanner);
  if (Ads* network = Network()) network->Hide(AdKind::Banner);
}

// Both waits must be over. With delays of 45 seconds, an interstitial closed 60 seconds ago and a
// reward earned 30 seconds ago, the first test passes and the second fails, so the answer is no.
// The delays are read on each call, so newly fetched values count at once.
bool AdsManager::PacingAllows() const {
  const Moment now = Now();
  return removeAds != 1 && blockAds != 1 &&
         SecondsBetween(lastTimeCloseInter, now) > AnalyticsManager::adDelays.interstitial_delay &&
         SecondsBetween(lastTimeCloseReward, now) > AnalyticsManager::adDelays.interstitial_rv_delay;
}

void AdsManager::ShowInterstitialAds(const std::string& location, const std::string& button, Callback closeCallback) {
  // Before the network has started there is no interstitial to show: the caller goes on at once.
  if (isInitialize == 0 || !PacingAllows()) {
    if (closeCallback) closeCallback();
    return;
  }
  menu = location;
  buttonName = button;
  if (AnalyticsManager* analytics = AnalyticsManager::instance()) analytics->OnInterAdsShow(menu, buttonName);
  Report("ShowAds", kInterstitial);
  // Stored before Show, so a notification that arrives during the call already finds it. It is run
  // on closing or on a failure to show.
  interCallback = std::move(closeCallback);
  Network()->Show(AdKind::Interstitial);
}

void AdsManager::InterstitialClosed() {
  Report("AdsClose", kInterstitial);
  // Taken before the callback runs: if the callback asks for another interstitial, the pacing
  // already counts from this closing.
  lastTimeCloseInter = Now();
  // The exchange empties the member first, so the callback runs once, and a new one stored while
  // it runs is not wiped afterwards.
  if (Callback callback = std::exchange(interCallback, {})) callback();
  LoadInterstitial();
  if (AnalyticsManager* analytics = AnalyticsManager::instance()) analytics->OnInterAdsSucess(menu, buttonName);
}

// The closing time stays as it was, so an interstitial that failed to show does not delay the next
// one. The caller still gets its callback and can go on.
void AdsManager::InterstitialFailedToShow() {
  if (AnalyticsManager* analytics = AnalyticsManager::instance()) analytics->OnInterAdsFail(menu, buttonName);
  if (Callback callback = std::exchange(interCallback, {})) callback();
  LoadInterstitial();
}

void AdsManager::ShowRewardVideo(const std::string& location, const std::string& button, Callback rewardedCallback,
                                 Callback closeCallback, Callback) {
  // Nothing has been stored at this point, so a refused request leaves the texts and callbacks of
  // an earlier one untouched.
  if (!isRewardVideoAvaiable()) {
    if (AnalyticsManager* analytics = AnalyticsManager::instance()) analytics->LogEvent("ad_rv_not_available");
    OrvalleUtils::showToastOnUiThread("No ad available!");
    return;
  }
  Report("ShowAds", kVideo);
  rewardAdsCloseCallback = std::move(closeCallback);
  rewardAdsRewardedCallback = std::move(rewardedCallback);
  menu = location;
  buttonName = button;
  if (AnalyticsManager* analytics = AnalyticsManager::instance()) analytics->OnRewardAdsClick(menu, buttonName);
  showAds = true;
  // Cleared for each video so that RewardedClosed can tell a skipped one from one that earned its
  // reward.
  earnReward = false;
  Network()->Show(AdKind::RewardedVideo);
  // If showing the video pauses the app, the next resume finds false and only sets the flag again.
  // An app-open ad is then not requested right after the video.
  isReadyToShowOpenAppAds = false;
}

void AdsManager::RewardEarned() {
  if (Callback callback = std::exchange(rewardAdsRewardedCallback, {})) callback();
  earnReward = true;
  if (AnalyticsManager* analytics = AnalyticsManager::instance()) analytics->OnRewardAdsSuccess(menu, buttonName);
  // The rewarded delay counts from the moment the reward is earned, so a skipped video does not
  // hold back interstitials.
  lastTimeCloseReward = Now();
}

void AdsManager::RewardedClosed() {
  Report("CloseAds", kVideo);
  if (Callback callback = std::exchange(rewardAdsCloseCallback, {})) callback();
  LoadRewardedAd();
  if (AnalyticsManager* analytics = AnalyticsManager::instance(); analytics && !earnReward) analytics->OnRewardAdsSkip();
}

void AdsManager::RewardedFailedToShow() {
  if (AnalyticsManager* analytics = AnalyticsManager::instance()) analytics->OnRewardAdsFail(menu, buttonName);
  earnReward = false;
  LoadRewardedAd();
}

void AdsManager::ShowAppOpenAds() {
  if (removeAds == 1) return;
  Prefs& prefs = world().prefs();
  // The first call that gets this far only stores the mark and requests no ad; later calls go on
  // to the network. The mark lives in the stored settings, so it also holds for later launches.
  if (prefs.GetInt("needShowOAA", 0) == 0) {
    prefs.SetInt("needShowOAA", 1);
    return;
  }
  if (Ads* network = Network()) network->RequestAppOpenAd();
}

void AdsManager::ApplicationPaused(bool paused) {
  if (paused) return;
  // The flag starts false, so the first resume only sets it and the second one requests an ad.
  if (isReadyToShowOpenAppAds) {
    ShowAppOpenAds();
  } else {
    isReadyToShowOpenAppAds = true;
  }
}

// 1 blocks and other values allow. The setting is stored, and Created reads it at the next launch.
void AdsManager::BlockAds(int block) {
  blockAds = block;
  world().prefs().SetInt("blockAds", block);
}

void AdsManager::SetTurnOffAds() {
  // Hidden first: once ads are removed, the banner calls do nothing.
  HideBanner();
  removeAds = 1;
  world().prefs().SetInt("removeAds", 1);
}

// Neither removeAds nor blockAds is consulted, so rewarded videos stay available to players who
// have turned the other ads off.
bool AdsManager::isRewardVideoAvaiable() const {
  const Ads* network = Network();
  return isInitialize != 0 && network && network->IsLoaded(AdKind::RewardedVideo);
}

// The pacing delays are not part of this answer: after true, ShowInterstitialAds may still decline
// and run the callback at once.
bool AdsManager::isInterstalAdsReady() const {
  const Ads* network = Network();
  return isInitialize != 0 && removeAds != 1 && blockAds != 1 && network && network->IsLoaded(AdKind::Interstitial);
}

void AdsManager::Report(const char* event, const char* adsType) const {
  if (AnalyticsManager* analytics = AnalyticsManager::instance()) analytics->LogEvent(event, AnalyticsManager::StringParameters{{"adsType", adsType}});
}

AdsManager::Moment AdsManager::Now() const { return WallClock::Of(world()).Now(); }

// Looked up on each use and not cached. The request methods use the result unchecked because they
// run from the callback of the network that InitAds installed.
Ads* AdsManager::Network() const { return Ads::Of(world()); }

}  // namespace grombolt

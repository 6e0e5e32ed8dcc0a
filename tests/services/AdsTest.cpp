/*
 * Drives the ad controller through its public calls and through the notifications of a fake
 * network, then reads the results from each unit's load, show and hide counts, the analytics
 * events sent and the stored settings. Ads start working only once analytics has reported its
 * dependencies and the network has announced itself, so the fixture fires these two in that order
 * unless a test wants to do it by hand. Blocking, removal and the app-open flag live in stored
 * settings, which is why several tests relaunch to see them read back. Time comes from a test
 * clock for the pacing between ads and from world steps for the load retries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeAds.h"
#include "FakeAnalytics.h"
#include "ServicesTest.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvalleUtils.h"

namespace grombolt {
namespace {

using Texts = std::vector<std::string>;

// The launch scene's analytics and ad controllers on fakes of both services, with analytics
// ready and the ad network initialised unless a test starts them itself.
class AdsTest : public test::ServicesTest {
 protected:
  AdsTest() { Launch(); }

  // The ad delays are static and outlive a world, so they are reset before anything reads them.
  // Clearing the events at the end drops what start-up itself reported, such as the LoadAds
  // events, so a test sees only what it caused.
  void Launch(bool initialise = true) {
    AnalyticsManager::adDelays = {};
    analytics = &world->AddSystem(std::make_unique<FakeAnalytics>());
    network = &world->AddSystem(std::make_unique<FakeAds>());
    Place<AnalyticsManager>("Analytics");
    ads = &Place<AdsManager>("Ads");
    if (!initialise) return;
    analytics->dependencyCheck(DependencyStatus::Available);
    network->initialized();
    analytics->events.clear();
  }
  // Saving first is what carries settings such as blockAds into the next launch. The three
  // pointers are set anew, but a reference obtained from Unit() before the call belongs to the
  // earlier network and must be fetched again.
  void Relaunch(bool initialise = true) {
    world->prefs().Save();
    Restart();
    Launch(initialise);
  }
  // Usable only after the network has initialised: until then the fake holds no units.
  FakeAds::Unit& Unit(AdKind kind) { return network->units.at(kind); }
  AdNotifications& Notifications(AdKind kind) { return Unit(kind).notifications; }
  // Game time in steps of a tenth of a second.
  void Play(double seconds) {
    // Adding a half before the cast rounds to the nearest step, so 2.1 seconds gives 21 steps even
    // if the product falls just below 21.
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) world->Step(0.1);
  }
  // Texts come in the order the events were sent, one for each event, so the result checks count
  // and order together.
  Texts Sent(const std::string& event, const std::string& parameter = "adsType") const {
    Texts texts;
    for (const auto& sent : analytics->Named(event)) texts.push_back(sent.Text(parameter));
    return texts;
  }
  Texts Names() const {
    Texts names;
    for (const auto& event : analytics->events) names.push_back(event.name);
    return names;
  }

  FakeAnalytics* analytics = nullptr;
  FakeAds* network = nullptr;
  AdsManager* ads = nullptr;
};

TEST_F(AdsTest, InitialisationRequestsEveryAdAndReadsThePacingOfTheRemoteConfiguration) {
  // Starting nothing yet lets the test put the remote values in place before analytics becomes
  // ready and reads them.
  Relaunch(false);
  analytics->active = {{"interstitial_delay", 30.0}, {"interstitial_rv_delay", 20.0}};
  analytics->dependencyCheck(DependencyStatus::Available);
  EXPECT_EQ(AnalyticsManager::adDelays.interstitial_delay, 30);
  EXPECT_EQ(AnalyticsManager::adDelays.interstitial_rv_delay, 20);
  // Analytics being ready does not start the ads; units are created only on the network's own
  // signal.
  EXPECT_EQ(ads->isInitialize, 0);
  EXPECT_TRUE(network->units.empty());

  network->initialized();
  EXPECT_EQ(ads->isInitialize, 1);
  // The spelling and order are compared exactly: the banner is lower case here, while its failed
  // load is reported as "Banner".
  EXPECT_EQ(Sent("LoadAds"), (Texts{"Video", "banner", "Interstitial"}));
  for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::RewardedVideo}) EXPECT_EQ(Unit(kind).loads, 1);
  EXPECT_EQ(Unit(AdKind::Banner).id, ads->bannerID);
  EXPECT_EQ(Unit(AdKind::RewardedVideo).id, ads->videoID);
}

TEST_F(AdsTest, AFreshInstallShowsNoBannerNorInterstitialUntilTheNextLevelButtonUnblocksThem) {
  network->Loaded(AdKind::Banner);
  network->Loaded(AdKind::Interstitial);
  EXPECT_EQ(Unit(AdKind::Banner).shows, 0);
  int closed = 0;
  ads->ShowInterstitialAds("ingame", "next", [&] { ++closed; });
  EXPECT_EQ(closed, 1) << "a refused interstitial lets the caller go on at once";
  EXPECT_EQ(Unit(AdKind::Interstitial).shows, 0);
  EXPECT_FALSE(ads->isInterstalAdsReady());

  // The relaunch that follows shows that unblocking is stored, not just held in the running
  // controller.
  ads->BlockAds(0);
  Relaunch();
  EXPECT_EQ(ads->blockAds, 0);
  network->Loaded(AdKind::Banner);
  EXPECT_EQ(Unit(AdKind::Banner).shows, 1) << "the first banner after start shows at once";
  network->Loaded(AdKind::Interstitial);
  EXPECT_TRUE(ads->isInterstalAdsReady());
  ads->ShowInterstitialAds("ingame", "next", [&] { ++closed; });
  EXPECT_EQ(Unit(AdKind::Interstitial).shows, 1);
  EXPECT_EQ(closed, 1) << "the close callback waits for the interstitial to close";
  Notifications(AdKind::Interstitial).closed();
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(Sent("ad_interstitial_show", "location"), Texts{"ingame"});
  EXPECT_EQ(Sent("ad_interstitial_success", "button_name"), Texts{"next"});
}

// With the default delays of 45 seconds, 45 is refused and 46 is shown, for either clock alone.
// The last two cases have waited long enough on both clocks, so only the block or the removal can
// refuse them.
TEST_F(AdsTest, InterstitialsWaitStrictlyLongerThanBothDelays) {
  struct Case {
    int sinceInterstitial, sinceReward, blockAds, removeAds;
    bool shown;
  };
  const Case cases[] = {
      {45, 100, 0, 0, false}, {46, 100, 0, 0, true}, {100, 45, 0, 0, false},
      {100, 46, 0, 0, true},  {100, 100, 1, 0, false}, {100, 100, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sinceInterstitial << " s / " << c.sinceReward << " s, blocked " << c.blockAds
                                    << ", removed " << c.removeAds);
    ads->blockAds = c.blockAds;
    ads->removeAds = c.removeAds;
    // Moving the two stamps back from the clock's present sets up each wait without advancing
    // time, so the cases do not affect one another.
    ads->lastTimeCloseInter = clock->now - std::chrono::seconds(c.sinceInterstitial);
    ads->lastTimeCloseReward = clock->now - std::chrono::seconds(c.sinceReward);
    // The show count keeps growing over the cases, so only the difference tells about this one.
    const int before = Unit(AdKind::Interstitial).shows;
    bool calledAtOnce = false;
    ads->ShowInterstitialAds("ingame", "next", [&] { calledAtOnce = true; });
    EXPECT_EQ(Unit(AdKind::Interstitial).shows - before, c.shown ? 1 : 0);
    EXPECT_EQ(calledAtOnce, !c.shown);
    // When the interstitial was shown, its callback is still pending and refers to a local of this
    // iteration; it must be dropped before that local goes out of scope.
    ads->interCallback = {};
  }
}

// Ten seconds pass between showing and closing or earning, so a stamp taken at the time of showing
// would fail the comparison.
TEST_F(AdsTest, TheClosingOfAnInterstitialAndAnEarnedRewardRestartTheirClocks) {
  ads->BlockAds(0);
  ads->ShowInterstitialAds("ingame", "next");
  Advance(std::chrono::seconds(10));
  Notifications(AdKind::Interstitial).closed();
  EXPECT_EQ(ads->lastTimeCloseInter, clock->now);
  // One load came from initialisation and the second from the close.
  EXPECT_EQ(Unit(AdKind::Interstitial).loads, 2) << "the next interstitial loads";

  network->Loaded(AdKind::RewardedVideo);
  ads->ShowRewardVideo("mainmenu", "rewardVideo", [] {});
  Advance(std::chrono::seconds(10));
  Notifications(AdKind::RewardedVideo).rewardEarned();
  EXPECT_EQ(ads->lastTimeCloseReward, clock->now);
}

// The wait doubles with each failure in a row and stops growing at 64: failures one to six wait 2,
// 4, 8, 16, 32 and 64 seconds, and the seventh and eighth wait 64 again.
TEST_F(AdsTest, FailedLoadsRetryAfterTwoFourAndOnToSixtyFourSecondsAndASuccessStartsAgain) {
  struct Ad {
    AdKind kind;
    const char* adsType;
  };
  for (const Ad ad : {Ad{AdKind::Interstitial, "Interstitial"}, Ad{AdKind::RewardedVideo, "Video"}}) {
    SCOPED_TRACE(ad.adsType);
    FakeAds::Unit& unit = Unit(ad.kind);
    for (int delay : {2, 4, 8, 16, 32, 64, 64, 64}) {
      SCOPED_TRACE(delay);
      const int loads = unit.loads;
      unit.notifications.failedToLoad("no fill");
      // For a delay of 2 this plays 1.8 seconds without a load, and the next 0.3 reach 2.1 with
      // one. The margins keep the sum of many tenths from deciding the result.
      Play(delay - 0.2);
      EXPECT_EQ(unit.loads, loads);
      Play(0.3);
      EXPECT_EQ(unit.loads, loads + 1);
    }
    // A success resets the count of failures, so the next failure waits 2 seconds again, not 64.
    network->Loaded(ad.kind);
    const int loads = unit.loads;
    unit.notifications.failedToLoad("no fill");
    Play(2.1);
    EXPECT_EQ(unit.loads, loads + 1);
    // Eight failures in the loop and one after the success; clearing the events below lets the
    // second ad start from zero.
    EXPECT_EQ(Sent("LoadFailAds").size(), 9u);
    EXPECT_EQ(Sent("LoadedAds"), Texts{ad.adsType});
    analytics->events.clear();
  }
}

TEST_F(AdsTest, ABannerThatFailsToLoadIsOnlyReported) {
  Notifications(AdKind::Banner).failedToLoad("no fill");
  // Longer than the longest retry wait of 64 seconds, so a retry would have shown up as a second
  // load.
  Play(70);
  EXPECT_EQ(Unit(AdKind::Banner).loads, 1);
  EXPECT_EQ(Sent("LoadFailAds"), Texts{"Banner"});
}

TEST_F(AdsTest, OnceTheGameHasAskedForTheBannerEachRefreshHidesItUntilAskedAgain) {
  ads->BlockAds(0);
  network->Loaded(AdKind::Banner);
  EXPECT_EQ(Unit(AdKind::Banner).shows, 1);
  ads->ShowBanner();
  EXPECT_EQ(Unit(AdKind::Banner).shows, 2);
  network->Loaded(AdKind::Banner);
  // The refresh adds no show and no ad_banner_show event; the two counted are the first load's and
  // the explicit request's.
  EXPECT_EQ(Unit(AdKind::Banner).shows, 2);
  EXPECT_EQ(Unit(AdKind::Banner).hides, 2);
  EXPECT_EQ(Sent("ad_banner_show", "adsType").size(), 2u);

  ads->BlockAds(1);
  ads->ShowBanner();
  ads->HideBanner();
  EXPECT_EQ(Unit(AdKind::Banner).shows, 2) << "blocked: no banner shows";
  EXPECT_EQ(Unit(AdKind::Banner).hides, 3) << "but it still hides";
}

TEST_F(AdsTest, RemovedAdsHideTheBannerAndStopBannersInterstitialsAndAppOpenAdsButNotVideos) {
  // Unblocking is stored too, so after the relaunch the removal alone accounts for the refusals.
  ads->BlockAds(0);
  network->Loaded(AdKind::Banner);
  ads->SetTurnOffAds();
  EXPECT_EQ(Unit(AdKind::Banner).hides, 2) << "the banner on screen is hidden";
  EXPECT_EQ(world->prefs().GetInt("removeAds"), 1);

  Relaunch();
  EXPECT_EQ(ads->removeAds, 1);
  ads->ShowBanner();
  ads->ShowInterstitialAds("ingame", "next");
  ads->ShowAppOpenAds();
  // Normally the first request is skipped and the second asks the network, so two calls are needed
  // to prove that removal stops it. The flag staying 0 shows that the request is turned away
  // before it is even marked as skipped.
  ads->ShowAppOpenAds();
  EXPECT_EQ(Unit(AdKind::Banner).shows, 0);
  EXPECT_EQ(Unit(AdKind::Interstitial).shows, 0);
  EXPECT_EQ(network->appOpenRequests, 0);
  EXPECT_EQ(world->prefs().GetInt("needShowOAA"), 0);
  network->Loaded(AdKind::RewardedVideo);
  ads->ShowRewardVideo("mainmenu", "rewardVideo", [] {});
  EXPECT_EQ(Unit(AdKind::RewardedVideo).shows, 1);
}

// Success follows the reward notification, while a skip is decided at the close if no reward has
// come by then. A reward arriving after the close is still granted, so that case reports both
// ad_rv_skip and ad_rv_success.
TEST_F(AdsTest, ARewardedVideoReportsSuccessSkipOrFailByWhatTheNetworkSays) {
  struct Case {
    const char* name;
    std::vector<std::string> notifications;
    int rewards, closes;
    Texts reports;
  };
  const Case cases[] = {
      {"earned, then closed", {"reward", "closed"}, 1, 1, {"ShowAds", "ad_rv_click", "ad_rv_success", "CloseAds"}},
      {"closed without reward", {"closed"}, 0, 1, {"ShowAds", "ad_rv_click", "CloseAds", "ad_rv_skip"}},
      {"closed before the reward", {"closed", "reward"}, 1, 1,
       {"ShowAds", "ad_rv_click", "CloseAds", "ad_rv_skip", "ad_rv_success"}},
      {"failed to show", {"failed"}, 0, 0, {"ShowAds", "ad_rv_click", "ad_rv_fail"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    analytics->events.clear();
    network->Loaded(AdKind::RewardedVideo);
    // Loading the video sends an event of its own, which would otherwise head the list compared
    // below.
    analytics->events.clear();
    const int loads = Unit(AdKind::RewardedVideo).loads;
    int rewards = 0, closes = 0;
    ads->ShowRewardVideo("ingame", "rewardVideox2", [&] { ++rewards; }, [&] { ++closes; });
    AdNotifications& video = Notifications(AdKind::RewardedVideo);
    for (const std::string& notification : c.notifications) {
      if (notification == "reward") video.rewardEarned();
      if (notification == "closed") video.closed();
      if (notification == "failed") video.failedToShow("internal error");
    }
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(closes, c.closes);
    EXPECT_EQ(Names(), c.reports);
    // Exactly one new load follows, whether the video closed or failed to show and whichever way
    // round reward and close came.
    EXPECT_EQ(Unit(AdKind::RewardedVideo).loads, loads + 1) << "the next video loads";
    for (const auto& sent : analytics->events) {
      if (sent.name == "ad_rv_fail" || sent.name == "ad_rv_click") {
        EXPECT_EQ(sent.Text("location"), "ingame");
        EXPECT_EQ(sent.Text("button_name"), "rewardVideox2");
      }
    }
    // The callbacks refer to this iteration's counters, and a video that failed to show never used
    // them, so they are cleared before the counters go away.
    ads->rewardAdsRewardedCallback = {};
    ads->rewardAdsCloseCallback = {};
  }
}

TEST_F(AdsTest, AVideoThatHasNotLoadedShowsTheToastAndCallsNothingBack) {
  bool called = false;
  // All three callbacks set the same flag, so a call to any of them fails the test.
  ads->ShowRewardVideo("mainmenu", "rewardVideo", [&] { called = true; }, [&] { called = true; }, [&] { called = true; });
  EXPECT_FALSE(called);
  EXPECT_EQ(Unit(AdKind::RewardedVideo).shows, 0);
  EXPECT_EQ(Names(), Texts{"ad_rv_not_available"});
  EXPECT_EQ(OrvalleUtils::toastString, "No ad available!");
}

TEST_F(AdsTest, TheFirstAppOpenRequestAfterInstallIsSkippedAndReturnsToTheAppAskForOne) {
  ads->ShowAppOpenAds();
  EXPECT_EQ(network->appOpenRequests, 0);
  // The skipped request stores the flag that lets later ones through.
  EXPECT_EQ(world->prefs().GetInt("needShowOAA"), 1);
  ads->ShowAppOpenAds();
  EXPECT_EQ(network->appOpenRequests, 1);

  ads->ApplicationPaused(true);
  ads->ApplicationPaused(false);
  EXPECT_EQ(network->appOpenRequests, 1) << "the first return only arms it";
  ads->ApplicationPaused(true);
  ads->ApplicationPaused(false);
  EXPECT_EQ(network->appOpenRequests, 2);

  network->Loaded(AdKind::RewardedVideo);
  ads->ShowRewardVideo("mainmenu", "rewardVideo", [] {});
  // Having shown a video uses up one return without an ad; the return after it asks again.
  ads->ApplicationPaused(false);
  EXPECT_EQ(network->appOpenRequests, 2) << "the return from a video shows no app-open ad";
  ads->ApplicationPaused(false);
  EXPECT_EQ(network->appOpenRequests, 3);
}

TEST_F(AdsTest, BeforeTheNetworkStartsBannersDoNothingVideosAreNotLoadedAndInterstitialsAreRefused) {
  Relaunch(false);
  // With ads unblocked, the refusals below come from the network not having started.
  ads->BlockAds(0);
  ads->ShowBanner();
  ads->HideBanner();
  bool closed = false;
  ads->ShowInterstitialAds("ingame", "next", [&] { closed = true; });
  EXPECT_TRUE(closed);
  EXPECT_FALSE(ads->isRewardVideoAvaiable());
  EXPECT_TRUE(network->units.empty());
  EXPECT_TRUE(analytics->Named("ShowAds").empty());
}

}  // namespace
}  // namespace grombolt

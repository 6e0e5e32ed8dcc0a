#include <functional>
#include <string>
#include <vector>

#include "FrontendWorld.h"
#include "backends/ads/DesktopAds.h"
#include "game/services/AdsManager.h"
#include "game/services/OrvalleUtils.h"

namespace grombolt {
namespace {

using Steps = std::vector<std::string>;

constexpr const char* kFullScreen = "DesktopAdScreen/FullScreen";
constexpr const char* kBanner = "DesktopAdScreen/Banner";

// The game at its main menu with its ad controller on the desktop ad network, whose ads show on
// the network's own screen; what the game's callbacks heard is kept in order.
class DesktopAdsTest : public FrontendTest {
 protected:
  void LaunchWithAds(float failRate = 0) {
    Launch();
    world().prefs().SetFloat("adsFailRate", failRate);
    LaunchToMainMenu();
    ASSERT_TRUE(StepUntil([] { return AdsManager::instance && AdsManager::instance->isInitialize == 1; }, 5));
    Step();  // the first loads answer
  }
  AdsManager& ads() const { return *AdsManager::instance; }
  void ShowVideo() {
    ads().ShowRewardVideo("mainmenu", "rewardVideo", [this] { heard.push_back("reward"); }, [this] { heard.push_back("closed"); });
    Step();
  }
  void ShowInterstitial() {
    ads().BlockAds(0);
    ads().ShowInterstitialAds("ingame", "next", [this] { heard.push_back("closed"); });
    Step();
  }
  // The close button pressed, and the frame in which the network's notification arrives.
  void Close() {
    ASSERT_TRUE(Press(std::string(kFullScreen) + "/Close"));
    Step();
  }
  std::string Countdown() const { return Get<Text>(std::string(kFullScreen) + "/Countdown").text; }

  Steps heard;
};

// The countdown runs in real time: the battle's pause does not hold it up.
TEST_F(DesktopAdsTest, ARewardedVideoClosedBeforeItsCountdownEndsEarnsNothing) {
  LaunchWithAds();
  world().time().SetTimeScale(0);
  ShowVideo();
  ASSERT_TRUE(Shown(kFullScreen));
  EXPECT_EQ(Countdown(), "Reward in 5 s");
  StepSeconds(DesktopAds::kVideoSeconds - 0.5f);
  EXPECT_EQ(Countdown(), "Reward in 1 s");

  Close();
  EXPECT_FALSE(Shown(kFullScreen));
  EXPECT_EQ(heard, Steps{"closed"});
  StepSeconds(1);
  EXPECT_EQ(heard, Steps{"closed"}) << "no reward comes after the close";
}

TEST_F(DesktopAdsTest, ARewardedVideoWatchedToTheEndGrantsItsRewardThenClosesWhenThePlayerCloses) {
  LaunchWithAds();
  world().time().SetTimeScale(0);
  ShowVideo();
  StepSeconds(DesktopAds::kVideoSeconds - 0.1f);
  EXPECT_TRUE(heard.empty());
  StepSeconds(0.2f);
  EXPECT_EQ(heard, Steps{"reward"});
  EXPECT_EQ(Countdown(), "Reward earned");
  EXPECT_TRUE(Shown(kFullScreen)) << "the player closes it";

  Close();
  EXPECT_EQ(heard, (Steps{"reward", "closed"}));
  EXPECT_FALSE(Shown(kFullScreen));
}

// The close button is a cancel button of the topmost menu: a click or a tap, Escape or the gamepad's
// B, or the selection moved onto it and pressed.
TEST_F(DesktopAdsTest, AnInterstitialStaysUntilClosedByPointerKeyboardOrGamepad) {
  struct Way {
    const char* name;
    std::function<void()> close;
  };
  const std::vector<Way> ways = {
      {"click", [this] { ASSERT_TRUE(Press(std::string(kFullScreen) + "/Close")); }},
      {"Escape", [this] { PressKey(Key::Escape); }},
      {"gamepad B", [this] { PressGamepad(GamepadButton::B); }},
      {"arrow and Enter", [this] { PressKey(Key::Down); PressKey(Key::Return); }},
      {"D-pad and A", [this] { PressGamepad(GamepadButton::DpadUp); PressGamepad(GamepadButton::A); }},
  };
  LaunchWithAds();
  ASSERT_TRUE(Press("Canvas/PanelMainMenu/Column/Resources"));
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    heard.clear();
    // Every interstitial after the first waits out the pacing.
    ads().lastTimeCloseInter -= std::chrono::hours(1);
    ShowInterstitial();
    ASSERT_TRUE(Shown(kFullScreen));
    EXPECT_EQ(Countdown(), "");
    StepSeconds(DesktopAds::kVideoSeconds * 2);
    EXPECT_TRUE(heard.empty()) << "an interstitial does not close by itself";

    way.close();
    Step(2);
    EXPECT_FALSE(Shown(kFullScreen));
    EXPECT_EQ(heard, Steps{"closed"});
    EXPECT_TRUE(Shown("Canvas/PanelShop")) << "the screen below did not take the key";
  }
}

// The app shows its own app-open ad: from the second request on, over the screen until closed,
// and nothing of it reaches the game's callbacks.
TEST_F(DesktopAdsTest, TheAppOpenAdShowsFromTheSecondRequestUntilClosed) {
  LaunchWithAds();
  ASSERT_EQ(world().prefs().GetInt("needShowOAA", 0), 1) << "the splash's request after install is skipped";
  EXPECT_FALSE(Shown(kFullScreen));

  ads().ShowAppOpenAds();
  Step();
  ASSERT_TRUE(Shown(kFullScreen));
  StepSeconds(DesktopAds::kVideoSeconds * 2);
  EXPECT_TRUE(Shown(kFullScreen)) << "it waits for the player";
  Close();
  EXPECT_FALSE(Shown(kFullScreen));
  EXPECT_TRUE(heard.empty());

  ShowInterstitial();
  EXPECT_TRUE(Shown(kFullScreen)) << "the closed app-open ad leaves the screen free";
}

TEST_F(DesktopAdsTest, TheBannerStripShowsWhileAskedForAndHidesWhenHidden) {
  LaunchWithAds();
  ads().BlockAds(0);
  EXPECT_FALSE(Shown(kBanner));
  ads().ShowBanner();
  ASSERT_TRUE(Shown(kBanner));
  EXPECT_EQ(Get<Text>(std::string(kBanner) + "/UnitId").text, ads().bannerID);
  EXPECT_FALSE(Shown(kFullScreen));
  ads().HideBanner();
  EXPECT_FALSE(Shown(kBanner));
  ads().ShowBanner();
  EXPECT_TRUE(Shown(kBanner));
}

// Nothing loads, so the controller's retries run, no strip shows and the video button says so.
TEST_F(DesktopAdsTest, WithEveryLoadFailingNoAdShows) {
  LaunchWithAds(1);
  const int failed = ads().rewardedRetryAttempt;
  EXPECT_GE(failed, 1);
  EXPECT_GE(ads().interstitialRetryAttempt, 1);
  StepSeconds(AdsManager::RetryDelay(failed) + 0.1f);
  EXPECT_EQ(ads().rewardedRetryAttempt, failed + 1);

  ads().BlockAds(0);
  ads().ShowBanner();
  EXPECT_FALSE(Shown(kBanner));
  OrvalleUtils::toastString.clear();
  ShowVideo();
  EXPECT_EQ(OrvalleUtils::toastString, "No ad available!");
  EXPECT_FALSE(Shown(kFullScreen));
  ShowInterstitial();
  EXPECT_FALSE(Shown(kFullScreen));
  EXPECT_EQ(heard, Steps{"closed"}) << "the game goes on past an interstitial that cannot show";
}

TEST_F(DesktopAdsTest, TheAdScreenStaysAcrossSceneChangesAndIsMadeOnce) {
  LaunchWithAds();
  ads().BlockAds(0);
  ads().ShowBanner();
  const Ref<Object> screen = world().Find("DesktopAdScreen");
  ASSERT_TRUE(screen);

  LoadingScreenManager::LoadScene(world(), "SelectWorld", Color::black());
  ASSERT_TRUE(StepUntilShowing({"SelectWorld"}, 5)) << Loaded();
  EXPECT_TRUE(screen);
  EXPECT_TRUE(Shown(kBanner));
  ShowVideo();
  EXPECT_TRUE(Shown(kFullScreen));
  std::size_t screens = 0;
  for (Object* root : world().RootsOf(&world().scenes().keepAcrossLoads())) screens += root->name() == "DesktopAdScreen";
  EXPECT_EQ(screens, 1u);
}

// Nobody is there to close the ads of an autoplay run: each closes by itself once a video's
// countdown would have run out, the video earning its reward first.
TEST_F(DesktopAdsTest, InAnAutoplayRunFullScreenAdsCloseByThemselves) {
  HeadlessWorld game(GameSettings(), GROMBOLT_TEST_SOUND_DIR);
  ComponentCatalog::RegisterAll(game.world->registry());
  DesktopAds& network = game.world->AddSystem(std::make_unique<DesktopAds>(*game.world, DesktopAds::Settings{0, true}));
  for (AdKind kind : {AdKind::Interstitial, AdKind::RewardedVideo}) {
    SCOPED_TRACE(static_cast<int>(kind));
    heard.clear();
    AdNotifications notifications;
    notifications.opening = [this] { heard.push_back("opening"); };
    notifications.rewardEarned = [this] { heard.push_back("reward"); };
    notifications.closed = [this] { heard.push_back("closed"); };
    network.Create(kind, "unit", std::move(notifications));
    network.Load(kind);
    network.Show(kind);
    game.StepSeconds(DesktopAds::kVideoSeconds - 0.1f);
    EXPECT_EQ(heard, Steps{"opening"});
    EXPECT_TRUE(network.screen().fullScreenShown());
    game.StepSeconds(0.2f);
    EXPECT_EQ(heard, kind == AdKind::RewardedVideo ? (Steps{"opening", "reward", "closed"}) : (Steps{"opening", "closed"}));
    EXPECT_FALSE(network.screen().fullScreenShown());
  }
}

}  // namespace
}  // namespace grombolt

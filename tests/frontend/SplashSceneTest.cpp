#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeAds.h"
#include "FakeAnalytics.h"
#include "FrontendWorld.h"
#include "game/frontend/SplashScene.h"
#include "platform/render.h"

namespace grombolt {
namespace {

// The game's launch scene on a data folder of its own, its analytics and ad controllers talking to
// fakes of their services. The ads start only once analytics has reported, as in the game. Scene
// files are read in the frame they are asked for, so the held load reaches its stop in the frame
// after the splash starts.
class SplashSceneTest : public FrontendTest {
 public:
  SplashSceneTest() { Launch(); }

  // A new start of the game, the splash not yet started.
  void Launch() {
    launch_.reset();
    launch_ = std::make_unique<HeadlessWorld>(GameSettings(), GROMBOLT_TEST_SOUND_DIR);
    ComponentCatalog::RegisterAll(launched().registry());
    analytics_ = &launched().AddSystem(std::make_unique<FakeAnalytics>());
    ads_ = &launched().AddSystem(std::make_unique<FakeAds>());
    // Not the first start after install, whose app-open request is skipped.
    launched().prefs().SetInt("needShowOAA", 1);
    launched().scenes().SetWaitForBackgroundReads(true);
    launched().scenes().LoadNow("Launch");
    splash_ = launched().Find("Title")->GetComponent<SplashScene>();
  }

  // Analytics reports that it is ready, which starts the ads.
  void AnalyticsReports() { analytics_->dependencyCheck(DependencyStatus::Available); }
  void AdsInitialise() {
    ASSERT_TRUE(ads_->initialized) << "the ads were not started";
    ads_->initialized();
  }
  void BothReady() {
    AnalyticsReports();
    AdsInitialise();
  }
  int AppOpenAdsAsked() const { return ads_->appOpenRequests; }
  // Steps a frame and answers whether the splash handed over in it.
  bool HandsOverInNextFrame() {
    const std::size_t before = Reported();
    launch_->Step();
    return Reported() > before;
  }
  std::size_t Reported() const { return analytics_->Named("splash_to_home").size(); }
  bool ShowingMainMenu() const {
    const auto scenes = launched().scenes().loadedScenes();
    return scenes.size() == 1 && scenes[0]->name() == "MainMenu" && !launched().scenes().hasPendingWork();
  }
  bool StepUntilMainMenu(float seconds) { return launch_->StepUntil([this] { return ShowingMainMenu(); }, seconds); }

  World& launched() const { return *launch_->world; }

  std::unique_ptr<HeadlessWorld> launch_;
  FakeAnalytics* analytics_ = nullptr;
  FakeAds* ads_ = nullptr;
  Ref<SplashScene> splash_;
};

TEST_F(SplashSceneTest, TheLaunchSceneStartsTheMainMenuHeldAndHoldsTheFrameRateAtSixty) {
  ASSERT_TRUE(splash_);
  EXPECT_EQ(splash_->startScene, "MainMenu");
  EXPECT_GT(splash_->timeLoading, 0);
  EXPECT_EQ(splash_->timeOut, 10);

  launch_->Step(2);
  ASSERT_TRUE(splash_->asy);
  EXPECT_FLOAT_EQ(splash_->asy->progress(), SplashScene::kHeldProgress);
  EXPECT_FALSE(splash_->asy->allowSceneActivation());
  EXPECT_EQ(Screen::Of(launched()).targetFrameRate(), SplashScene::kTargetFrameRate);
  ASSERT_TRUE(launched().scenes().Find("Launch")) << "the title shows while the main menu waits";
}

TEST_F(SplashSceneTest, NeverHandsOverWhileTheTitleTimeIsLeftEvenWithAllElseReady) {
  BothReady();
  // Not a whole number of frames, so that the frame that ends the countdown is plain.
  splash_->timeLoading = 0.51f;
  for (int frame = 0; Reported() == 0 && frame < 100; ++frame) {
    const bool handedOver = HandsOverInNextFrame();
    ASSERT_EQ(handedOver, splash_->timeLoading <= 0) << "frame " << frame << ", " << splash_->timeLoading << " s left";
  }
  EXPECT_EQ(Reported(), 1u);
  EXPECT_GT(splash_->timeLoading, -HeadlessWorld::kFrame) << "in the first frame without title time left";
  EXPECT_TRUE(splash_->asy->allowSceneActivation());
  EXPECT_EQ(AppOpenAdsAsked(), 1);
}

// Whichever of the four conditions comes last, the splash goes on in the frame it comes, and once.
TEST_F(SplashSceneTest, HandsOverInTheFirstFrameAllFourHoldAndReportsItOnce) {
  struct Case {
    const char* last;
    std::function<void(SplashSceneTest&)> holdBack;
    std::function<void(SplashSceneTest&)> release;
  };
  const std::vector<Case> cases = {
      {"the load", [](SplashSceneTest& t) { t.BothReady(); }, [](SplashSceneTest&) {}},
      {"analytics, and the ads it starts", [](SplashSceneTest&) {}, [](SplashSceneTest& t) { t.BothReady(); }},
      {"ads", [](SplashSceneTest& t) { t.AnalyticsReports(); }, [](SplashSceneTest& t) { t.AdsInitialise(); }},
      {"the title time",
       [](SplashSceneTest& t) {
         t.BothReady();
         t.splash_->timeLoading = 1000;
       },
       [](SplashSceneTest& t) { t.splash_->timeLoading = HeadlessWorld::kFrame; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    SplashSceneTest& test = *this;
    splash_->timeLoading = 0;
    c.holdBack(test);

    ASSERT_FALSE(HandsOverInNextFrame()) << "the load has not reached its stop in the splash's first frame";
    if (c.last != std::string("the load")) {
      for (int frame = 0; frame < 20; ++frame) ASSERT_FALSE(HandsOverInNextFrame()) << frame;
    }
    c.release(test);
    EXPECT_TRUE(HandsOverInNextFrame());
    EXPECT_EQ(AppOpenAdsAsked(), 1);

    ASSERT_TRUE(StepUntilMainMenu(2));
    EXPECT_FALSE(splash_) << "the launch scene was replaced";
    EXPECT_EQ(Reported(), 1u);
    EXPECT_EQ(AppOpenAdsAsked(), 1);

    Launch();
  }
}

// A controller that never initialises holds the title for the time-out, then is given up on with a
// line in the log saying which; one that does not exist is not waited for at all. The ads cannot
// initialise before analytics has reported.
TEST_F(SplashSceneTest, GoesOnWithoutAControllerThatNeverInitialisesAfterTheTimeOut) {
  struct Case {
    const char* what;
    std::function<void(SplashSceneTest&)> arrange;
    float waits;
    const char* logged;
    // "splash_to_home" goes only to a service that is ready, the app-open ad only to ads that are.
    std::size_t reported;
  };
  const std::vector<Case> cases = {
      {"ads never initialise", [](SplashSceneTest& t) { t.AnalyticsReports(); }, 10,
       "The splash goes on without ads: they had not initialised after 10 s", 1},
      {"analytics never reports", [](SplashSceneTest&) {}, 10,
       "The splash goes on without analytics: it had not initialised after 10 s", 0},
      // The controller gone takes its side of the hand-over with it.
      {"no ad controller",
       [](SplashSceneTest& t) {
         t.launched().Destroy(*t.launched().Find("Ads"));
         t.AnalyticsReports();
       },
       0, "The splash goes on without ads: there is no ad controller", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    SplashSceneTest& test = *this;
    c.arrange(test);
    splash_->timeLoading = 0;
    launch_->Step(2);
    if (c.waits > 0) {
      launch_->StepSeconds(c.waits - 0.1f);
      EXPECT_EQ(Reported(), 0u) << "still waiting just before the time-out";
      EXPECT_FALSE(log.Contains("The splash goes on"));
    }
    launch_->StepSeconds(0.2f);
    EXPECT_EQ(log.Count(c.logged), 1u);
    EXPECT_TRUE(StepUntilMainMenu(2)) << "the player is not left on the title";
    EXPECT_EQ(Reported(), c.reported);
    EXPECT_EQ(AppOpenAdsAsked(), 0);
    Launch();
  }
}

// Started again while it waits, the splash goes on with the start scene's one held load rather than
// queueing another behind it, counts its time-out from then, and still hands over once.
TEST_F(SplashSceneTest, CallLoadSceneStartsTheWaitAgainOnTheSameHeldLoad) {
  AnalyticsReports();
  splash_->timeLoading = 0;
  launch_->Step(2);
  const std::shared_ptr<AsyncOperation> held = splash_->asy;
  ASSERT_TRUE(held);
  launch_->StepSeconds(splash_->timeOut - 1);

  splash_->CallLoadScene();
  launch_->StepSeconds(splash_->timeOut - 1);
  EXPECT_EQ(splash_->asy, held);
  EXPECT_EQ(Reported(), 0u) << "the time-out counts from the new start";

  AdsInitialise();
  EXPECT_TRUE(HandsOverInNextFrame());
  ASSERT_TRUE(StepUntilMainMenu(2));
  EXPECT_EQ(launched().scenes().loadedScenes()[0]->name(), "MainMenu");
  EXPECT_EQ(Reported(), 1u);
  EXPECT_EQ(AppOpenAdsAsked(), 1);
}

}  // namespace
}  // namespace grombolt

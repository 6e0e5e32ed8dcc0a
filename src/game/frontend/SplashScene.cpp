#include "game/frontend/SplashScene.h"

#include "game/services/AnalyticsManager.h"
#include "platform/render.h"
#include "platform/scenes.h"
#include "platform/schema.h"

namespace grombolt {

std::function<bool()> SplashScene::adsReady;
std::function<void()> SplashScene::showAppOpenAds;

void SplashScene::Describe(ComponentKind& kind) {
  kind.Field("startScene", &SplashScene::startScene)
      .Field("timeLoading", &SplashScene::timeLoading)
      .Field("timeOut", &SplashScene::timeOut)
      .Method("CallLoadScene", &SplashScene::CallLoadScene);
}

void SplashScene::Start() {
  Screen::Of(world()).SetTargetFrameRate(kTargetFrameRate);
  StartRoutine(LoadAsync(startScene));
}

void SplashScene::Frame() {
  timeLoading -= time().deltaTime();
  waited_ += time().unscaledDeltaTime();
}

void SplashScene::CallLoadScene() {
  StopAllRoutines();
  waited_ = 0;
  StartRoutine(LoadAsync(startScene));
}

Routine SplashScene::LoadAsync(std::string scene) {
  // A load started earlier and still held is the same scene on its way: starting a second one would
  // queue behind it for good.
  if (!asy || asy->isDone() || asy->allowSceneActivation()) {
    asy = world().scenes().LoadSceneAsync(scene, LoadSceneMode::Single);
    asy->SetAllowSceneActivation(false);
  }
  while (!ReadyToProceed()) co_await NextFrame();
  Proceed();
}

bool SplashScene::ReadyToProceed() const {
  if (asy->progress() < kHeldProgress || timeLoading > 0) return false;
  return (AnalyticsReady() && AdsReady()) || TimedOut();
}

// A controller that is missing is not waited for; only one that exists and has not initialised is.
bool SplashScene::AnalyticsReady() const {
  AnalyticsManager* analytics = AnalyticsManager::instance();
  return !analytics || analytics->isInited;
}

bool SplashScene::AdsReady() const { return !adsReady || adsReady(); }

void SplashScene::ReportWhatWasNotWaitedFor() const {
  const std::string after = " after " + std::to_string(static_cast<int>(timeOut)) + " s";
  AnalyticsManager* analytics = AnalyticsManager::instance();
  if (!analytics) Log::Info("The splash goes on without analytics: there is no analytics controller");
  else if (!analytics->isInited) Log::Warning("The splash goes on without analytics: it had not initialised" + after);
  if (!adsReady) Log::Info("The splash goes on without ads: there is no ad controller");
  else if (!adsReady()) Log::Warning("The splash goes on without ads: they had not initialised" + after);
}

void SplashScene::Proceed() {
  ReportWhatWasNotWaitedFor();
  if (asy->failed()) Log::Error("The splash cannot open \"" + startScene + "\": " + asy->error());
  // An analytics service given up on is not ready to take events; they are dropped, never queued.
  AnalyticsManager* analytics = AnalyticsManager::instance();
  if (analytics && analytics->isInited) analytics->OnSplashToHome();
  asy->SetAllowSceneActivation(true);
  // Ads given up on have nothing to show.
  if (showAppOpenAds && AdsReady()) showAppOpenAds();
}

}  // namespace grombolt

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"

namespace grombolt {

// The way into the game: loads the first scene behind the title, held, and lets it replace the
// launch scene only once the scene has loaded, analytics and ads have initialised and the title has
// shown for `timeLoading` seconds; then it asks for the app-open ad. A controller that never gets
// ready is given up on after `timeOut` seconds, so the player is never left on the title; one that
// does not exist at all is not waited for.
class SplashScene : public Component {
 public:
  static constexpr int kTargetFrameRate = 60;
  // How far a held load goes before its activation is allowed.
  static constexpr float kHeldProgress = 0.9f;

  // The ad controller's side of the hand-over, set by it while it lives; empty while there is none.
  // `adsReady` answers whether its ads have initialised, `showAppOpenAds` asks for the app-open ad.
  static std::function<bool()> adsReady;
  static std::function<void()> showAppOpenAds;

  static void Describe(ComponentKind& kind);

  std::string startScene;
  std::shared_ptr<AsyncOperation> asy;
  float timeLoading = 0;
  // Seconds of real time after which the splash stops waiting for the controllers.
  float timeOut = 10;

  void Start() override;
  void Frame() override;

  void CallLoadScene();

 private:
  Routine LoadAsync(std::string scene);
  bool ReadyToProceed() const;
  bool AnalyticsReady() const;
  bool AdsReady() const;
  bool TimedOut() const { return waited_ >= timeOut; }
  void ReportWhatWasNotWaitedFor() const;
  void Proceed();

  float waited_ = 0;
};

}  // namespace grombolt

#pragma once

#include <functional>
#include <string>

#include "engine/Ref.h"

namespace grombolt {

class Object;
class Text;
class World;

// What the desktop ad network puts on screen, over every screen of the game but under its toasts:
// a strip along the bottom for the banner, and a full-screen panel for an interstitial or a rewarded
// video with a line for its countdown and a close button (a cancel button, so Escape and the
// gamepad's B close it too). It is made from the template on first use and kept across scene loads;
// made again if something removed it.
class DesktopAdScreen {
 public:
  static constexpr const char* kTemplate = "Ads/DesktopAdScreen";

  // `closePressed` runs when the player presses the close button.
  DesktopAdScreen(World& world, std::function<void()> closePressed);

  void ShowBanner(const std::string& unitId);
  void HideBanner();
  // False, after logging why, when there is no screen to show it on.
  bool ShowFullScreen(const std::string& unitId);
  void SetCountdown(const std::string& line);
  void HideFullScreen();

  bool bannerShown() const;
  bool fullScreenShown() const;

 private:
  // The screen, spawned if there is none; false, after logging why, when it cannot be made.
  bool Ready();
  // Finds the parts of a freshly spawned screen; false when one is missing.
  bool Take(Object& root);

  World& world_;
  std::function<void()> closePressed_;
  Ref<Object> root_;
  Ref<Object> banner_;
  Ref<Text> bannerUnit_;
  Ref<Object> fullScreen_;
  Ref<Text> fullScreenUnit_;
  Ref<Text> countdown_;
};

}  // namespace grombolt

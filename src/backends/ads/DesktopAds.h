#pragma once

#include <map>
#include <optional>
#include <random>
#include <type_traits>

#include "backends/ads/DesktopAdScreen.h"
#include "engine/MainThread.h"
#include "platform/ads.h"

namespace grombolt {

// The ad network on a desktop, without a network: each load succeeds or fails at once by the fail
// rate (0 to 1), and the ads show on the game's own screen. The banner is a strip along the bottom
// while it is shown and loaded; an interstitial covers the screen until the player closes it; a
// rewarded video does too, and grants its reward only once its countdown has run out — closed
// earlier it earns nothing. The countdown runs in real time, so a paused game still sees it end.
// An app-open ad loads (or fails, at the same rate) and covers the screen until closed.
// Every notification comes on the main thread, in a later frame.
class DesktopAds : public Ads {
 public:
  // How long a rewarded video runs before it grants its reward, in real seconds.
  static constexpr float kVideoSeconds = 5;

  struct Settings {
    float failRate = 0;
    // A full-screen ad closes by itself after kVideoSeconds, as nobody is there to close it.
    bool closesByItself = false;
  };

  // Adds the world's ad network: loads fail at `failRate` if given, else at the stored setting
  // "adsFailRate"; in an autoplay run its ads close by themselves.
  static DesktopAds& Install(World& world, std::optional<float> failRate = std::nullopt);

  DesktopAds(World& world, Settings settings);

  void Initialize(std::function<void()> done) override;
  void Create(AdKind kind, std::string_view unitId, AdNotifications notifications) override;
  void Load(AdKind kind) override;
  bool IsLoaded(AdKind kind) const override;
  void Show(AdKind kind) override;
  void Hide(AdKind kind) override;
  void RequestAppOpenAd() override;
  void LateFrame() override;

  const DesktopAdScreen& screen() const { return screen_; }

 private:
  struct Unit {
    std::string id;
    AdNotifications notifications;
    bool loaded = false;
    bool shown = false;  // banners: asked to show
  };
  // The full-screen ad on screen; no kind for the app's own app-open ad, which tells the game nothing.
  struct Running {
    std::optional<AdKind> kind;
    float secondsLeft = kVideoSeconds;
    bool rewarded = false;
  };

  // Runs `notification` on the main thread, in a later frame, if the ad has one.
  template <class... Args>
  void Deliver(const std::function<void(Args...)>& notification, std::type_identity_t<Args>... args) const;
  Unit* Find(AdKind kind);
  void ShowFullScreen(AdKind kind, Unit& unit);
  void CountDown(Running& running, float seconds);
  void CloseFullScreen();
  // The strip shows while the banner is both asked for and loaded.
  void RefreshBanner();

  const World& world_;
  const MainThread& mainThread_;
  Settings settings_;
  std::mt19937 random_{std::random_device{}()};
  std::map<AdKind, Unit> units_;
  std::optional<Running> running_;
  DesktopAdScreen screen_;
};

}  // namespace grombolt

#pragma once

// What the game sees of the ad network: its initialisation, one banner at the bottom of the
// screen, one interstitial and one rewarded video, each created for an ad unit, loaded, shown and
// reported on through its notifications, and the app's own app-open ad.

#include <functional>
#include <string>
#include <string_view>

#include "engine/EngineSystem.h"

namespace grombolt {

class World;

enum class AdKind { Banner, Interstitial, RewardedVideo };

// An ad's notifications; any may be left empty. A banner has no failed-to-show nor reward.
struct AdNotifications {
  std::function<void()> loaded;
  std::function<void(const std::string& error)> failedToLoad;
  std::function<void()> opening;
  std::function<void(const std::string& error)> failedToShow;
  std::function<void()> closed;
  // The revenue of one showing, in US dollars.
  std::function<void(double value)> paid;
  std::function<void()> rewardEarned;
};

// Every notification and completion is delivered on the world's main thread, in a frame after
// the call that caused it.
class Ads : public EngineSystem {
 public:
  // The world's service: the one already there (a test's fake), else the desktop service. It adds
  // a system to the world: call it from a component, not from inside a system's own step.
  static Ads& Install(World& world);
  // The world's service, or null when none was installed.
  static Ads* Of(const World& world);

  virtual void Initialize(std::function<void()> done) = 0;
  // Makes the ad of this kind for `unitId`, in place of an earlier one of the kind; a banner is
  // full width at the bottom of the screen.
  virtual void Create(AdKind kind, std::string_view unitId, AdNotifications notifications) = 0;
  virtual void Load(AdKind kind) = 0;
  virtual bool IsLoaded(AdKind kind) const = 0;
  virtual void Show(AdKind kind) = 0;
  // Banners only.
  virtual void Hide(AdKind kind) = 0;
  // The app's own app-open ad, which loads and shows by itself.
  virtual void RequestAppOpenAd() = 0;
};

}  // namespace grombolt

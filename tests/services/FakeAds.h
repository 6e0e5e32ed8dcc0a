#pragma once

#include <map>
#include <vector>

#include "platform/ads.h"

namespace grombolt {

// The ad network as a test drives it: it keeps what the game asked for and delivers the
// notifications when the test says so.
class FakeAds : public Ads {
 public:
  struct Unit {
    std::string id;
    AdNotifications notifications;
    int loads = 0;
    int shows = 0;
    int hides = 0;
    bool loaded = false;
  };

  void Initialize(std::function<void()> done) override { initialized = std::move(done); }
  void Create(AdKind kind, std::string_view unitId, AdNotifications notifications) override {
    units[kind] = Unit{std::string(unitId), std::move(notifications)};
  }
  void Load(AdKind kind) override { ++units[kind].loads; }
  bool IsLoaded(AdKind kind) const override {
    const auto found = units.find(kind);
    return found != units.end() && found->second.loaded;
  }
  void Show(AdKind kind) override { ++units[kind].shows; }
  void Hide(AdKind kind) override { ++units[kind].hides; }
  void RequestAppOpenAd() override { ++appOpenRequests; }

  // The network reports the ad of `kind` loaded.
  void Loaded(AdKind kind) {
    units[kind].loaded = true;
    units[kind].notifications.loaded();
  }

  std::function<void()> initialized;
  std::map<AdKind, Unit> units;
  int appOpenRequests = 0;
};

}  // namespace grombolt

#pragma once

#include <map>
#include <random>
#include <type_traits>

#include "engine/MainThread.h"
#include "platform/ads.h"

namespace grombolt {

// The ad network on a desktop, without a network: each load succeeds or fails at once by the fail
// rate (0 to 1), and a shown ad plays through by itself — it opens, pays nothing, grants a rewarded
// video's reward and closes, each in a later frame. Banners only log whether they show.
class DesktopAds : public Ads {
 public:
  DesktopAds(const MainThread& mainThread, float failRate);

  void Initialize(std::function<void()> done) override;
  void Create(AdKind kind, std::string_view unitId, AdNotifications notifications) override;
  void Load(AdKind kind) override;
  bool IsLoaded(AdKind kind) const override;
  void Show(AdKind kind) override;
  void Hide(AdKind kind) override;
  void RequestAppOpenAd() override;

 private:
  struct Unit {
    std::string id;
    AdNotifications notifications;
    bool loaded = false;
  };

  // Runs `notification` on the main thread, in a later frame, if the ad has one.
  template <class... Args>
  void Deliver(const std::function<void(Args...)>& notification, std::type_identity_t<Args>... args) const;
  void PlayThrough(AdKind kind, Unit& unit);

  const MainThread& mainThread_;
  float failRate_;
  std::mt19937 random_{std::random_device{}()};
  std::map<AdKind, Unit> units_;
};

}  // namespace grombolt

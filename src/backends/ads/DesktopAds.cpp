#include "backends/ads/DesktopAds.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"

namespace grombolt {

namespace {

// The stored setting that makes loads fail, from 0 (never) to 1 (always).
constexpr const char* kFailRateKey = "adsFailRate";

const char* KindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::RewardedVideo: break;
  }
  return "rewarded video";
}

}  // namespace

Ads& Ads::Install(World& world) {
  if (auto* installed = world.FindSystem<Ads>()) return *installed;
  const float failRate = world.prefs().GetFloat(kFailRateKey, 0);
  return world.AddSystem(std::make_unique<DesktopAds>(world.mainThread(), failRate));
}

Ads* Ads::Of(const World& world) { return world.FindSystem<Ads>(); }

DesktopAds::DesktopAds(const MainThread& mainThread, float failRate)
    : mainThread_(mainThread), failRate_(std::clamp(failRate, 0.0f, 1.0f)) {}

template <class... Args>
void DesktopAds::Deliver(const std::function<void(Args...)>& notification, std::type_identity_t<Args>... args) const {
  if (notification) mainThread_.Post([notification, ... copies = std::decay_t<Args>(args)] { notification(copies...); });
}

void DesktopAds::Initialize(std::function<void()> done) { Deliver(done); }

void DesktopAds::Create(AdKind kind, std::string_view unitId, AdNotifications notifications) {
  units_[kind] = Unit{std::string(unitId), std::move(notifications), false};
}

void DesktopAds::Load(AdKind kind) {
  const auto found = units_.find(kind);
  if (found == units_.end()) return;
  Unit& unit = found->second;
  if (std::uniform_real_distribution<float>(0, 1)(random_) < failRate_) {
    unit.loaded = false;
    Deliver(unit.notifications.failedToLoad, std::string("No fill for ") + unit.id);
    return;
  }
  unit.loaded = true;
  Deliver(unit.notifications.loaded);
}

bool DesktopAds::IsLoaded(AdKind kind) const {
  const auto found = units_.find(kind);
  return found != units_.end() && found->second.loaded;
}

void DesktopAds::Show(AdKind kind) {
  const auto found = units_.find(kind);
  if (found == units_.end()) return;
  Unit& unit = found->second;
  if (kind == AdKind::Banner) {
    Log::Info("Banner shown: " + unit.id);
    return;
  }
  if (!unit.loaded) {
    Deliver(unit.notifications.failedToShow, std::string("The ") + KindName(kind) + " has not loaded");
    return;
  }
  PlayThrough(kind, unit);
}

void DesktopAds::PlayThrough(AdKind kind, Unit& unit) {
  unit.loaded = false;
  Log::Info(std::string("Showing the ") + KindName(kind) + ": " + unit.id);
  Deliver(unit.notifications.opening);
  Deliver(unit.notifications.paid, 0.0);
  if (kind == AdKind::RewardedVideo) Deliver(unit.notifications.rewardEarned);
  Deliver(unit.notifications.closed);
}

void DesktopAds::Hide(AdKind kind) {
  const auto found = units_.find(kind);
  if (kind == AdKind::Banner && found != units_.end()) Log::Info("Banner hidden: " + found->second.id);
}

void DesktopAds::RequestAppOpenAd() { Log::Info("App-open ad requested"); }

}  // namespace grombolt

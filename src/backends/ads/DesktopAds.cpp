/*
 * Keeps one unit per created ad kind and at most one running full-screen ad, and answers calls by
 * changing that state and posting notifications. Create has to come before Load, Show or Hide,
 * which do nothing for an unknown kind. A full-screen ad uses up its load when shown, is counted
 * down by LateFrame and ends in CloseFullScreen, reached from the close button or, in autoplay,
 * from the timer. The app-open ad shares the running slot but has no unit.
 */
#include "backends/ads/DesktopAds.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"
#include "media/input/Input.h"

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
  return DesktopAds::Install(world);
}

Ads* Ads::Of(const World& world) { return world.FindSystem<Ads>(); }

DesktopAds& DesktopAds::Install(World& world, std::optional<float> failRate) {
  Settings settings;
  // A given rate wins over the stored one, and with neither no load fails.
  settings.failRate = failRate.value_or(world.prefs().GetFloat(kFailRateKey, 0));
  settings.closesByItself = Input::Of(world).autoplay();
  return world.AddSystem(std::make_unique<DesktopAds>(world, settings));
}

DesktopAds::DesktopAds(World& world, Settings settings)
    : world_(world), mainThread_(world.mainThread()), settings_(settings), screen_(world, [this] { CloseFullScreen(); }) {
  // Both sources may be out of range: 1.5 becomes 1 and -0.2 becomes 0.
  settings_.failRate = std::clamp(settings_.failRate, 0.0f, 1.0f);
}

// Args are deduced from the notification alone, because type_identity_t keeps the arguments out of
// deduction and lets them convert to the declared types. The notification and its arguments are
// copied into the posted call, since the caller's own may be gone when it runs.
template <class... Args>
void DesktopAds::Deliver(const std::function<void(Args...)>& notification, std::type_identity_t<Args>... args) const {
  if (notification) mainThread_.Post([notification, ... copies = std::decay_t<Args>(args)] { notification(copies...); });
}

void DesktopAds::Initialize(std::function<void()> done) { Deliver(done); }

void DesktopAds::Create(AdKind kind, std::string_view unitId, AdNotifications notifications) {
  // Creating a kind again replaces its unit, which starts neither loaded nor shown; the refresh
  // below then hides a banner left from the old one.
  units_[kind] = Unit{std::string(unitId), std::move(notifications)};
  if (kind == AdKind::Banner) RefreshBanner();
}

DesktopAds::Unit* DesktopAds::Find(AdKind kind) {
  const auto found = units_.find(kind);
  return found == units_.end() ? nullptr : &found->second;
}

void DesktopAds::Load(AdKind kind) {
  Unit* unit = Find(kind);
  if (!unit) return;
  // The draw runs from 0 up to 1, so a rate of 0 loads every time; at 0.25 a draw of 0.3 loads and
  // one of 0.2 fails. A failed reload also clears an earlier success, which hides a visible
  // banner.
  unit->loaded = std::uniform_real_distribution<float>(0, 1)(random_) >= settings_.failRate;
  if (kind == AdKind::Banner) RefreshBanner();
  if (unit->loaded) {
    Deliver(unit->notifications.loaded);
  } else {
    Deliver(unit->notifications.failedToLoad, std::string("No fill for ") + unit->id);
  }
}

bool DesktopAds::IsLoaded(AdKind kind) const {
  const auto found = units_.find(kind);
  return found != units_.end() && found->second.loaded;
}

void DesktopAds::Show(AdKind kind) {
  Unit* unit = Find(kind);
  if (!unit) return;
  if (kind == AdKind::Banner) {
    // The request is remembered even before a load, so the banner appears as soon as one succeeds.
    unit->shown = true;
    RefreshBanner();
    return;
  }
  // The order matters: ShowFullScreen on the screen has the side effect of opening the panel, so
  // it is tried only when no ad is running and this one is loaded. A refusal leaves the unit's
  // load intact for a later try.
  if (running_) {
    Deliver(unit->notifications.failedToShow, std::string("Another ad is on the screen"));
  } else if (!unit->loaded) {
    Deliver(unit->notifications.failedToShow, std::string("The ") + KindName(kind) + " has not loaded");
  } else if (!screen_.ShowFullScreen(unit->id)) {
    Deliver(unit->notifications.failedToShow, std::string("There is no screen to show the ") + KindName(kind) + " on");
  } else {
    ShowFullScreen(kind, *unit);
  }
}

void DesktopAds::ShowFullScreen(AdKind kind, Unit& unit) {
  unit.loaded = false;
  Log::Info(std::string("Showing the ") + KindName(kind) + ": " + unit.id);
  running_ = Running{kind};
  // Zero seconds pass, but a rewarded video gets its first line, "Reward in 5 s", without waiting
  // for the next LateFrame.
  CountDown(*running_, 0);
  Deliver(unit.notifications.opening);
  Deliver(unit.notifications.paid, 0.0);
}

void DesktopAds::Hide(AdKind kind) {
  Unit* unit = Find(kind);
  if (kind != AdKind::Banner || !unit) return;
  unit->shown = false;
  RefreshBanner();
}

void DesktopAds::RefreshBanner() {
  const Unit* banner = Find(AdKind::Banner);
  if (banner && banner->shown && banner->loaded) {
    // Load and Create can refresh a banner that is already up, so the log line is written only
    // when it appears.
    if (!screen_.bannerShown()) Log::Info("Banner shown: " + banner->id);
    screen_.ShowBanner(banner->id);
  } else if (screen_.bannerShown()) {
    Log::Info("Banner hidden");
    screen_.HideBanner();
  }
}

void DesktopAds::RequestAppOpenAd() {
  // Loading and showing happen in this one call, with no notification for any outcome.
  if (running_) {
    Log::Info("App-open ad skipped: another ad is on the screen");
  } else if (std::uniform_real_distribution<float>(0, 1)(random_) < settings_.failRate) {
    Log::Info(std::string("App-open ad: no fill for ") + GROMBOLT_AD_APP_OPEN_ID);
  } else if (screen_.ShowFullScreen(GROMBOLT_AD_APP_OPEN_ID)) {
    Log::Info(std::string("Showing the app-open ad: ") + GROMBOLT_AD_APP_OPEN_ID);
    running_ = Running{std::nullopt};
    CountDown(*running_, 0);
  }
}

void DesktopAds::LateFrame() {
  if (!running_) return;
  CountDown(*running_, world_.time().unscaledDeltaTime());
  // Tested after CountDown, so a rewarded video that runs out in this frame posts its reward
  // before it posts that it closed.
  if (settings_.closesByItself && running_->secondsLeft <= 0) CloseFullScreen();
}

void DesktopAds::CountDown(Running& running, float seconds) {
  running.secondsLeft -= seconds;
  // Other kinds, and the app-open ad with no kind, still count down for the automatic close but
  // show no line.
  if (running.kind != AdKind::RewardedVideo) return;
  if (running.secondsLeft > 0) {
    // Rounded up, so 4.2 seconds left reads 5 and the line never shows 0 before the reward.
    screen_.SetCountdown("Reward in " + std::to_string(static_cast<int>(std::ceil(running.secondsLeft))) + " s");
    return;
  }
  // The ad stays open after its countdown, so this keeps later frames from granting the reward
  // again.
  if (running.rewarded) return;
  running.rewarded = true;
  screen_.SetCountdown("Reward earned");
  if (Unit* unit = Find(AdKind::RewardedVideo)) Deliver(unit->notifications.rewardEarned);
}

void DesktopAds::CloseFullScreen() {
  if (!running_) return;
  // Copied before the reset, which destroys the running ad.
  const std::optional<AdKind> kind = running_->kind;
  running_.reset();
  screen_.HideFullScreen();
  if (Unit* unit = kind ? Find(*kind) : nullptr) Deliver(unit->notifications.closed);
}

}  // namespace grombolt

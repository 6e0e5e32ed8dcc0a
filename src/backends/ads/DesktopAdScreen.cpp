/*
 * Spawns the ad screen from its template on demand and keeps references to the parts that change.
 * The two show calls go through Ready, which spawns the screen and has Take look up its parts.
 * Hiding, the countdown and the queries use only parts that already exist, so they never create a
 * screen. A press on the close button is only passed on to the owner, which decides whether to
 * hide the panel.
 */
#include "backends/ads/DesktopAdScreen.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "media/ui/Button.h"
#include "media/ui/RectTransform.h"
#include "media/ui/Text.h"

namespace grombolt {
namespace {

// The component of kind T on the object at `path` under the screen's root; null, after logging
// which part is missing, when there is none.
template <class T>
T* Part(Object& root, const char* path, const char* kindName) {
  Transform* found = root.transform().Find(path);
  T* part = found ? found->object().GetComponent<T>() : nullptr;
  if (!part) {
    Log::Error(std::string(DesktopAdScreen::kTemplate) + ": no object \"" + path + "\" with a " + kindName);
  }
  return part;
}

}  // namespace

DesktopAdScreen::DesktopAdScreen(World& world, std::function<void()> closePressed)
    : world_(world), closePressed_(std::move(closePressed)) {}

bool DesktopAdScreen::Ready() {
  if (root_) return true;
  Template screen = world_.LoadResource(kTemplate);
  Object* root = screen ? world_.Spawn(screen) : nullptr;
  if (!root) {
    Log::Error("The desktop ad network has no screen to show its ads on");
    return false;
  }
  if (!Take(*root)) {
    // A screen with a missing part is removed again, so repeated attempts don't pile up unusable
    // copies.
    world_.Destroy(*root);
    return false;
  }
  world_.KeepAcrossLoads(*root);
  // Set only after Take succeeds, so a failed attempt leaves it empty and the next show tries
  // again.
  root_ = root;
  return true;
}

bool DesktopAdScreen::Take(Object& root) {
  auto* banner = Part<RectTransform>(root, "Banner", "RectTransform");
  auto* bannerUnit = Part<Text>(root, "Banner/UnitId", "Text");
  auto* fullScreen = Part<RectTransform>(root, "FullScreen", "RectTransform");
  auto* fullScreenUnit = Part<Text>(root, "FullScreen/UnitId", "Text");
  auto* countdown = Part<Text>(root, "FullScreen/Countdown", "Text");
  auto* close = Part<Button>(root, "FullScreen/Close", "Button");
  // All six lookups run before this test, so each missing part is logged and no field changes
  // unless the whole screen is usable.
  if (!banner || !bannerUnit || !fullScreen || !fullScreenUnit || !countdown || !close) return false;
  banner_ = &banner->object();
  bannerUnit_ = bannerUnit;
  fullScreen_ = &fullScreen->object();
  fullScreenUnit_ = fullScreenUnit;
  countdown_ = countdown;
  close->AddListener([this] { closePressed_(); });
  banner_->SetActive(false);
  fullScreen_->SetActive(false);
  return true;
}

void DesktopAdScreen::ShowBanner(const std::string& unitId) {
  if (!Ready()) return;
  bannerUnit_->text = unitId;
  banner_->SetActive(true);
}

void DesktopAdScreen::HideBanner() {
  if (banner_) banner_->SetActive(false);
}

bool DesktopAdScreen::ShowFullScreen(const std::string& unitId) {
  if (!Ready()) return false;
  fullScreenUnit_->text = unitId;
  // Clears the line a previous rewarded video left, since other ads set no countdown.
  countdown_->text.clear();
  fullScreen_->SetActive(true);
  return true;
}

void DesktopAdScreen::SetCountdown(const std::string& line) {
  if (countdown_) countdown_->text = line;
}

void DesktopAdScreen::HideFullScreen() {
  if (fullScreen_) fullScreen_->SetActive(false);
}

bool DesktopAdScreen::bannerShown() const { return banner_ && banner_->activeSelf(); }

bool DesktopAdScreen::fullScreenShown() const { return fullScreen_ && fullScreen_->activeSelf(); }

}  // namespace grombolt

/*
 * Shows one line of text on a panel and hides the panel after `duration` real seconds. Show starts
 * HideLater and keeps its handle in `hiding_`, by which Start and the next Show can tell or stop
 * the running timer.
 */
#include "game/services/ToastOverlay.h"

#include "game/campaign/SingleInstance.h"
#include "platform/schema.h"
#include "platform/ui.h"

namespace grombolt {

Ref<ToastOverlay> ToastOverlay::instance;

void ToastOverlay::Describe(ComponentKind& kind) {
  kind.Field("panel", &ToastOverlay::panel).Field("message", &ToastOverlay::message).Field("duration", &ToastOverlay::duration);
}

void ToastOverlay::Created() { SingleInstance::Claim(instance, *this); }

void ToastOverlay::Start() {
  // Show may have been called before Start; a running timer means its toast is still up and must
  // not be hidden here.
  if (panel && !IsRunning(hiding_)) panel->SetActive(false);
}

void ToastOverlay::Show(const std::string& text) {
  if (!panel || !message) {
    Log::Warning("ToastOverlay: no panel or message to show \"" + text + "\"");
    return;
  }
  message->text = text;
  panel->SetActive(true);
  // The old timer would hide the new toast early: with 2 seconds, one shown at 0 would close a
  // toast shown at 1.5 after only half a second.
  StopRoutine(hiding_);
  hiding_ = StartRoutine(HideLater());
}

Routine ToastOverlay::HideLater() {
  co_await RealSeconds(duration);
  // The panel is tested again because it may have gone during the wait.
  if (panel) panel->SetActive(false);
}

}  // namespace grombolt

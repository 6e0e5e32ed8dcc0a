/*
 * Shows a toast in two steps joined by static state: the first stores the text and the overlay,
 * the second reads them when the posted call runs.
 */
#include "game/services/OrvalleUtils.h"

#include "game/services/ToastOverlay.h"

namespace grombolt {

std::string OrvalleUtils::toastString;
Ref<ToastOverlay> OrvalleUtils::currentActivity;

void OrvalleUtils::showToastOnUiThread(const std::string& toastContent) {
  // There is one slot for the text, so two requests made before the posted calls run both show the
  // later text.
  toastString = toastContent;
  currentActivity = ToastOverlay::instance;
  if (!currentActivity) {
    Log::Info("Toast: " + toastContent);
    return;
  }
  currentActivity->world().mainThread().Post(&OrvalleUtils::showToast);
}

void OrvalleUtils::showToast() {
  if (currentActivity) currentActivity->Show(toastString);
}

}  // namespace grombolt

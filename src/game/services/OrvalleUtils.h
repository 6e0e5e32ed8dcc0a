#pragma once

#include <string>

#include "platform/engine.h"

namespace grombolt {

class ToastOverlay;

// Small platform helpers for game code: a short toast from anywhere, e.g.
// `OrvalleUtils::showToastOnUiThread("No ad available!");`.
class OrvalleUtils {
 public:
  // The text of the toast being shown and the overlay that shows it.
  static std::string toastString;
  static Ref<ToastOverlay> currentActivity;

  // Hands the toast to the interface's own turn of the frame loop (the posted calls), so a toast
  // asked for in the middle of a game step is built outside it. Without an overlay the text goes
  // to the log only.
  static void showToastOnUiThread(const std::string& toastContent);
  // The second half, run from the posted calls: shows `toastString` on `currentActivity`.
  static void showToast();
};

}  // namespace grombolt

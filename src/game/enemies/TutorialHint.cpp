/*
 * Fits a hint to the device once, at start: one touch-or-desktop answer picks the caption and
 * switches the touch-only parts.
 */
#include "game/enemies/TutorialHint.h"

#include "game/battle/ControlLayout.h"
#include "game/campaign/OthersManager.h"
#include "platform/schema.h"
#include "platform/ui.h"

namespace grombolt {

void TutorialHint::Describe(ComponentKind& kind) {
  kind.Field("caption", &TutorialHint::caption)
      .Field("touchText", &TutorialHint::touchText)
      .Field("desktopText", &TutorialHint::desktopText)
      .Field("touchOnly", &TutorialHint::touchOnly);
}

void TutorialHint::Start() {
  bool touch = OthersManager::IsTouchControl();
  if (caption) caption->text = touch ? touchText : desktopText;
  for (const Ref<Object>& part : touchOnly) {
    if (part) part->SetActive(touch);
  }
  // Mirroring needs both conditions: on a desktop the left-hand setting has no effect on the hint.
  if (touch && OthersManager::instance->info.useControlLeftHand) ControlLayout::Mirror(transform());
}

}  // namespace grombolt

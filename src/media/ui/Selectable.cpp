/*
 * Chooses the tint of a widget's graphic afresh in each LateFrame from its state flags, so setters
 * need only change a flag.
 */
#include "media/ui/Selectable.h"

#include "engine/ComponentKind.h"
#include "engine/World.h"
#include "media/ui/Graphic.h"

namespace grombolt {

void Selectable::Describe(ComponentKind& kind) {
  kind.Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("highlightedColor", &Selectable::highlightedColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor);
}

// Unscaled time lets the pressed look end even while game time stands still.
void Selectable::ShowSubmitted() { submittedUntil_ = world().time().unscaledTimeAsDouble() + kSubmitShown; }

void Selectable::LateFrame() {
  Graphic* graphic = targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
  if (!graphic) return;
  bool shownPressed = pressed_ || world().time().unscaledTimeAsDouble() < submittedUntil_;
  // The first match wins: disabled, pressed, selected, normal. A selected widget submitted at 10.0
  // shows pressed until 10.12, then highlighted again.
  graphic->SetTint(!interactable ? disabledColor
                   : shownPressed ? pressedColor
                   : selected_   ? highlightedColor
                                 : normalColor);
}

}  // namespace grombolt

#include "media/ui/Selectable.h"

#include "engine/ComponentKind.h"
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

void Selectable::LateFrame() {
  Graphic* graphic = targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
  if (!graphic) return;
  graphic->SetTint(!interactable ? disabledColor
                   : pressed_    ? pressedColor
                   : selected_   ? highlightedColor
                                 : normalColor);
}

}  // namespace grombolt

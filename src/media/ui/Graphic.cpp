/*
 * Registers a graphic's colour and raycast flag, and multiplies the colour by the private tint,
 * channel by channel: alpha 0.5 under tint alpha 0.5 draws at 0.25.
 */
#include "media/ui/Graphic.h"

#include "engine/ComponentKind.h"
#include "media/ui/RectTransform.h"

namespace grombolt {

void Graphic::Describe(ComponentKind& kind) {
  kind.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Color Graphic::drawColor() const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

}  // namespace grombolt

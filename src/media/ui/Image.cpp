/*
 * Registers the sprite, slice and fill settings under their content names, after the fields every
 * Graphic has, so an image also accepts those.
 */
#include "media/ui/Image.h"

#include "engine/ComponentKind.h"

namespace grombolt {

void Image::Describe(ComponentKind& kind) {
  Graphic::Describe(kind);
  kind.Field("sprite", &Image::sprite)
      .Field("slice", &Image::slice)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise);
}

}  // namespace grombolt

/*
 * Registers the string and its font settings under their content names, after the Graphic fields
 * that give text its colour.
 */
#include "media/ui/Text.h"

#include "engine/ComponentKind.h"

namespace grombolt {

void Text::Describe(ComponentKind& kind) {
  Graphic::Describe(kind);
  kind.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("bold", &Text::bold)
      .Field("font", &Text::font)
      .Field("outline", &Text::outline);
}

}  // namespace grombolt

#pragma once

#include <array>
#include <string>

#include "engine/EnumNames.h"
#include "engine/math/Color.h"
#include "media/ui/Graphic.h"

namespace grombolt {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::array names{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};

// A line (or lines, split at '\n') of TrueType text in its object's rectangle. The font size is in
// canvas units, so text keeps its place on every screen size.
class Text : public Graphic {
 public:
  static void Describe(ComponentKind& kind);

  std::string text;
  int fontSize = 36;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  // A font file under the fonts folder; "" is the game's own sans-serif.
  std::string font;
  // A rim of this colour around every glyph, two to three pixels wide, so that light text reads on
  // snow and sand; alpha 0 draws none.
  Color outline{0, 0, 0, 0};
};

}  // namespace grombolt

#pragma once

#include <array>
#include <string>

#include "engine/EnumNames.h"
#include "media/ui/Graphic.h"

namespace grombolt {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<FillMethod> {
  static constexpr std::array names{"None", "Horizontal", "Vertical", "Radial360"};
};

// A coloured rectangle, optionally with a sprite, that can show only a fraction of itself: a
// horizontal or vertical fill from one edge, or a radial fill sweeping around the centre.
class Image : public Graphic {
 public:
  static void Describe(ComponentKind& kind);

  // A picture under content/ ("sprites/knob.png"), or a built-in shape: "" (plain), "Circle",
  // "Ring", "RoundedRect", "RoundedFrame" (its outline), "Puff" (a soft blob).
  std::string sprite;
  // The share of the picture at each edge drawn unstretched (0 to 0.5), so that a panel's corners
  // keep their shape however wide it is; negative: the built-in shape's own (RoundedRect's).
  float slice = -1;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;
  // Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the top.
  // Radial: 0 from the bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
};

}  // namespace grombolt

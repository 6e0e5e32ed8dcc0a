#pragma once

#include "engine/Component.h"

namespace grombolt {

class ComponentKind;

// Clips what its object's descendants draw, and where pointers hit them, to its rectangle.
class Mask : public Component {
 public:
  static void Describe(ComponentKind& kind);

  // Whether the mask's own graphic is drawn too.
  bool showMaskGraphic = true;
};

}  // namespace grombolt

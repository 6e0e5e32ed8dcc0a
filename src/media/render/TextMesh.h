#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/math/Color.h"

namespace grombolt {

class ComponentKind;

// Text standing in the world, centred on its object, in its X-Y plane facing along its -Z.
class TextMesh : public Component {
 public:
  static void Describe(ComponentKind& kind);

  std::string text;
  Color color = Color::white();
  // Height of a line in world units.
  float characterSize = 1;
  bool bold = true;
};

}  // namespace grombolt

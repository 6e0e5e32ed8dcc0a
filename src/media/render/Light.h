#pragma once

#include "engine/Component.h"
#include "engine/math/Color.h"

namespace grombolt {

class ComponentKind;

// The scene's directional light, shining along its object's +Z, with the ambient light of the
// scene. The first active, enabled light is used.
class Light : public Component {
 public:
  static void Describe(ComponentKind& kind);
  static const Light* main(const World& world);

  Color color{1, 0.96f, 0.9f, 1};
  float intensity = 1;
  Color ambient{0.45f, 0.47f, 0.52f, 1};
};

}  // namespace grombolt

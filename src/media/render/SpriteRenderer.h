#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace grombolt {

class ComponentKind;

// A flat picture in the world, in its object's X-Y plane, facing along its -Z.
class SpriteRenderer : public Component {
 public:
  static void Describe(ComponentKind& kind);

  // As an image's sprite: a file under content/ or "", "Circle", "Ring", "RoundedRect", "Puff".
  std::string sprite;
  Color color = Color::white();
  Vector2 size{1, 1};
};

}  // namespace grombolt

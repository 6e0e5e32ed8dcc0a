#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace grombolt {

// How a surface looks: a colour, optionally a texture under content/ with its tiling, lit by the
// scene's light unless `unlit`. A `transparent` surface (a flat shadow, a decal) is drawn after the
// solid ones and hides nothing behind it. Renderers share materials by name, so changing one changes all.
struct Material {
  std::string name;
  Color color = Color::white();
  std::string texture;
  Vector2 textureScale{1, 1};
  Vector2 textureOffset{0, 0};
  bool unlit = false;
  bool transparent = false;
};

}  // namespace grombolt

#pragma once

#include "engine/Component.h"
#include "engine/math/Color.h"

namespace grombolt {

class ComponentKind;
class RectTransform;

// Something a canvas draws in its object's rectangle: an image or a text.
class Graphic : public Component {
 public:
  static void Describe(ComponentKind& kind);

  RectTransform* rectTransform() const;
  // The colour drawn: `color` times the tint of a widget that uses this graphic.
  Color drawColor() const;
  void SetTint(Color tint) { tint_ = tint; }

  Color color = Color::white();
  // Whether pointers can hit it.
  bool raycastTarget = true;

 private:
  Color tint_ = Color::white();
};

}  // namespace grombolt

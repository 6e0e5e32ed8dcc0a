#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/math/Color.h"
#include "media/ui/PointerHandler.h"

namespace grombolt {

class ComponentKind;
class Graphic;

// The part every pressable widget shares: the interactable flag and the tint of its graphic
// (normal, pressed, disabled).
class Selectable : public Component, public PointerHandler {
 public:
  static void Describe(ComponentKind& kind);

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  void LateFrame() override;

  bool interactable = true;
  // The graphic tinted by the widget's state; empty: the graphic on its own object.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

 protected:
  void SetPressed(bool pressed) { pressed_ = pressed; }

 private:
  bool pressed_ = false;
};

}  // namespace grombolt

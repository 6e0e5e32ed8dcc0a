#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/math/Color.h"
#include "media/ui/PointerHandler.h"

namespace grombolt {

class ComponentKind;
class Graphic;

// The part every pressable widget shares: the interactable flag and the tint of its graphic
// (normal, highlighted while the keyboard or gamepad selection is on it, pressed, disabled).
class Selectable : public Component, public PointerHandler {
 public:
  // How long a press from the keyboard or a gamepad shows, in real seconds.
  static constexpr float kSubmitShown = 0.12f;

  static void Describe(ComponentKind& kind);

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  void LateFrame() override;
  // What Enter or the gamepad's A does to the selected widget; nothing for a widget that only
  // takes pointers.
  virtual void Submit() {}
  // A key has no press and release to show, so a submit shows the pressed tint for a moment.
  void ShowSubmitted();
  bool isSelected() const { return selected_; }
  void SetSelected(bool selected) { selected_ = selected; }

  bool interactable = true;
  // The graphic tinted by the widget's state; empty: the graphic on its own object.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

 protected:
  void SetPressed(bool pressed) { pressed_ = pressed; }

 private:
  bool pressed_ = false;
  bool selected_ = false;
  double submittedUntil_ = -1;
};

}  // namespace grombolt

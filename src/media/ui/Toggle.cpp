/*
 * Flips an on/off state, shows it by enabling the mark graphic, and reports changes to bindings
 * and listeners. Pointer clicks and keyboard or gamepad submits share Submit.
 */
#include "media/ui/Toggle.h"

#include "engine/ComponentKind.h"
#include "media/ui/Graphic.h"
#include "media/ui/UiFields.h"

namespace grombolt {

void Toggle::Describe(ComponentKind& kind) {
  Selectable::Describe(kind);
  kind.Field("isOn", &Toggle::isOn_)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Method("SetIsOn", &Toggle::SetIsOn);
}

// Refreshes the mark even when the state is unchanged.
void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowState();
}

void Toggle::SetIsOn(bool on) {
  // Setting the current state again notifies nobody, so two toggles that set each other to the
  // same state come to rest.
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  for (const MethodBinding& binding : onValueChanged) binding.Invoke(on);
  // The copy keeps the loop valid if a listener adds another.
  auto listeners = listeners_;
  for (const auto& listener : listeners) listener(on);
}

void Toggle::ShowState() {
  if (Graphic* mark = graphic.get()) mark->SetEnabled(isOn_);
}

void Toggle::Submit() {
  if (IsInteractable()) SetIsOn(!isOn_);
}

bool Toggle::TakesPointerEvent(PointerEventType type) const {
  return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
         type == PointerEventType::PointerClick;
}

// Down and up only change the pressed look; the click does the flipping.
void Toggle::OnPointerEvent(PointerEventType type, const PointerEventData&) {
  if (type == PointerEventType::PointerDown) SetPressed(IsInteractable());
  if (type == PointerEventType::PointerUp) SetPressed(false);
  if (type == PointerEventType::PointerClick) Submit();
}

}  // namespace grombolt

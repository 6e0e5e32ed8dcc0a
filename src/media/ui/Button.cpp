/*
 * Turns pointer clicks and submits into one Click, which runs the bindings from content first and
 * then the listeners added by code.
 */
#include "media/ui/Button.h"

#include "engine/ComponentKind.h"
#include "media/ui/UiFields.h"

namespace grombolt {

void Button::Describe(ComponentKind& kind) {
  Selectable::Describe(kind);
  kind.Field("onClick", &Button::onClick).Field("cancel", &Button::cancel).Method("Click", &Button::Click);
}

void Button::Click() {
  if (!IsInteractable()) return;
  for (const MethodBinding& binding : onClick) binding.Invoke();
  // A listener may add listeners; go over the ones there were.
  auto listeners = listeners_;
  for (const auto& listener : listeners) listener();
}

bool Button::TakesPointerEvent(PointerEventType type) const {
  // Drags are not taken, so a drag begun on a button goes to the nearest parent that takes it.
  return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
         type == PointerEventType::PointerClick;
}

void Button::OnPointerEvent(PointerEventType type, const PointerEventData&) {
  // A press on a button that can't be used doesn't show as pressed.
  if (type == PointerEventType::PointerDown) SetPressed(IsInteractable());
  if (type == PointerEventType::PointerUp) SetPressed(false);
  if (type == PointerEventType::PointerClick) Click();
}

}  // namespace grombolt

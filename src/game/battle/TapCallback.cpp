/*
 * Reports the first press on its object to the callback given in SetValues, passing the stored
 * name along. It listens only under touch control, which is checked once in Start.
 */
#include "game/battle/TapCallback.h"

#include "game/battle/ControlEvents.h"
#include "game/campaign/OthersManager.h"
#include "platform/schema.h"

namespace grombolt {

void TapCallback::Describe(ComponentKind& kind) { kind.Field("myName", &TapCallback::myName); }

void TapCallback::SetValues(Reporter callback, const std::string& name) {
  Callback = std::move(callback);
  myName = name;
}

void TapCallback::Start() {
  if (OthersManager::IsTouchControl()) ControlEvents::Add(*this, PointerEventType::PointerDown, &TapCallback::OnPointerDown);
}

// Only the first press counts: the reporter switches itself off.
void TapCallback::OnPointerDown(const PointerEventData& data) {
  (void)data;
  if (!isEnabled()) return;
  // Switched off before the report, so a callback that enables it again keeps its effect.
  SetEnabled(false);
  if (Callback) Callback(myName);
}

}  // namespace grombolt

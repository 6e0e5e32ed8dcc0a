/*
 * Turns a touch by a body tagged Hero or Bullet into open calls on the linked gates, then shows
 * the plate as pressed. Empty gate references are skipped.
 */
#include "game/arena/ButtonForGates.h"

#include "platform/render.h"
#include "platform/schema.h"

namespace grombolt {

void ButtonForGates::Describe(ComponentKind& kind) {
  kind.Field("gates", &ButtonForGates::gates).Field("plate", &ButtonForGates::plate)
      .Field("pressedMaterial", &ButtonForGates::pressedMaterial);
}

void ButtonForGates::TriggerBegin(Collider& other) {
  const Object& presser = other.bodyObject();
  if (presser.CompareTag("Hero") || presser.CompareTag("Bullet")) Press();
}

void ButtonForGates::Press() {
  for (const Ref<Gate>& gate : gates) {
    if (gate) gate->Open();
  }
  ShowPressed();
}

void ButtonForGates::ShowPressed() {
  // Later presses still reach the gates but stop here; otherwise a plate at height 0.5 would sink
  // to 0.4, then 0.3.
  if (pressed_ || !plate) return;
  pressed_ = true;
  Transform& shown = plate->transform();
  shown.SetLocalPosition(shown.localPosition() - Vector3{0, kPressDepth, 0});
  auto* look = plate->GetComponent<MeshRenderer>();
  if (look && !pressedMaterial.empty()) look->materialName = pressedMaterial;
}

}  // namespace grombolt

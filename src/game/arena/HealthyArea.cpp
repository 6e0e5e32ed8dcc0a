#include "game/arena/HealthyArea.h"

#include <algorithm>

#include "game/coop/HeroCoop.h"
#include "platform/physics.h"
#include "platform/schema.h"

namespace grombolt {

void HealthyArea::Describe(ComponentKind& kind) {
  kind.Field("giveDelay", &HealthyArea::giveDelay).Field("giveHealth", &HealthyArea::giveHealth);
}

// Each client runs both tanks' zones, but a heal only counts where the healed tank is its owner's
// own: elsewhere the tank's TakeDamage sends nothing. The pause between heals runs all the same.
void HealthyArea::TriggerStay(Collider& other) {
  Object& entering = other.bodyObject();
  const Transform* carrier = transform().parent();
  if (!readyGiveHealth || !entering.CompareTag("Hero") || (carrier && &carrier->object() == &entering)) return;
  auto* tank = entering.GetComponent<HeroCoop>();
  if (!tank || tank->countHealth >= tank->maxCountHealth()) return;
  tank->TakeDamage(-std::min(giveHealth, tank->maxCountHealth() - tank->countHealth), nullptr);
  readyGiveHealth = false;
  Schedule("Ready", giveDelay, [this] { Ready(); });
}

}  // namespace grombolt

/*
 * Opening only sets a flag; each frame then slides the door by at most speed times the elapsed
 * time, without passing kOpenPosition.
 */
#include "game/arena/Gate.h"

#include "platform/schema.h"

namespace grombolt {

void Gate::Describe(ComponentKind& kind) {
  kind.Field("isOpen", &Gate::isOpen).Field("door", &Gate::door).Field("speed", &Gate::speed).Method("Open", &Gate::Open);
}

void Gate::Frame() {
  if (!isOpen || !door) return;
  Transform& moving = door->transform();
  moving.SetLocalPosition(Vector3::MoveTowards(moving.localPosition(), kOpenPosition, speed * time().deltaTime()));
}

}  // namespace grombolt

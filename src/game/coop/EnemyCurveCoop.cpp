/*
 * Drives the mortar from the physics step on its owner and from each whole received update on a
 * copy.
 */
#include "game/coop/EnemyCurveCoop.h"

#include "game/coop/CoopTankStream.h"

namespace grombolt {

void EnemyCurveCoop::PhysicsStep() {
  if (IsMine()) UpdateTankPosition();
}

void EnemyCurveCoop::OnSerializeView(room::Stream& stream) {
  if (CoopTankStream::Serialize(stream, *this, hardsetDistance, synchDistance)) UpdateTankPosition();
}

}  // namespace grombolt

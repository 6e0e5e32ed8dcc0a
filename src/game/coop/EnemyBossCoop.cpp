/*
 * Slides the boss from the physics step on its owner and from each whole received update on a
 * copy.
 */
#include "game/coop/EnemyBossCoop.h"

#include "game/coop/CoopTankStream.h"

#include "game/enemies/Boss.h"

namespace grombolt {

void EnemyBossCoop::PhysicsStep() {
  if (IsMine()) Boss::Slide(*this);
}

void EnemyBossCoop::OnSerializeView(room::Stream& stream) {
  if (CoopTankStream::Serialize(stream, *this, hardsetDistance, synchDistance)) Boss::Slide(*this);
}

}  // namespace grombolt

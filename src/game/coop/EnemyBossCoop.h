#pragma once

#include "game/coop/NetworkedEnemy.h"
#include "game/enemies/BaseEnemyTank.h"

namespace grombolt {

// The co-op boss: it slides without turning its hull, as the campaign boss does, and keeps aiming
// at a nearer tank even while that tank is fallen. Only the master drives it; the other copy moves
// by the stream.
class EnemyBossCoop : public NetworkedEnemy<BaseEnemyTank> {
 public:
  EnemyBossCoop() { keepsFallenTarget = true; }

  void PhysicsStep() override;
  // The copy slides once on each update, so that it moves and animates.
  void OnSerializeView(room::Stream& stream) override;
};

}  // namespace grombolt

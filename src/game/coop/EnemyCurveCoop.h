#pragma once

#include "game/coop/NetworkedEnemy.h"
#include "game/enemies/EnemyTank2.h"

namespace grombolt {

// The co-op mortar: it fires over walls at a tank within range, each client's shell landing on the
// tank its own copy aims at. Only the master drives its hull; the other copy moves by the stream.
class EnemyCurveCoop : public NetworkedEnemy<EnemyTank2> {
 public:
  void PhysicsStep() override;
  // The copy drives once on each update, so that it moves and animates.
  void OnSerializeView(room::Stream& stream) override;
};

}  // namespace grombolt

#pragma once

#include "game/coop/NetworkedEnemy.h"
#include "game/enemies/EnemyHiding.h"

namespace grombolt {

// The co-op hiding enemy. Each copy hides and comes out by what it sees of its own target, so the
// two copies may stand in different states; the master's copy decides the damage, and each copy
// takes it only while it is out of cover itself.
class EnemyHidingCoop : public NetworkedEnemy<EnemyHiding> {
 public:
  void Frame() override;
  void NeedDamage(int damage) override;

 private:
  void FireAtTarget();
};

}  // namespace grombolt

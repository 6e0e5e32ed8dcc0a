#pragma once

#include "game/coop/EnemyCoop.h"

namespace grombolt {

// The co-op drone: the plain co-op enemy firing laser beams, each client's beam at the tank its own
// copy aims at.
class EnemyDronCoop : public EnemyCoop {
 public:
  void AddBullet(Vector3 position) override;
};

}  // namespace grombolt

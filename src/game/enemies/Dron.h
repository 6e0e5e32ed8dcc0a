#pragma once

#include "game/enemies/BaseEnemyTank.h"

namespace grombolt {

// A hovering drone that fires laser beams: whenever it sees the player's tank and a reload slot is
// free, with no wait between tries.
class Dron : public BaseEnemyTank {
 public:
  void Frame() override;
  // Stretches a beam from the muzzle to the player's tank; the point it is given is not used.
  void AddBullet(Vector3 position) override;
  // That beam from any enemy armed with lasers, at its `targetHero`.
  static void FireLaser(BaseEnemyTank& enemy);
};

}  // namespace grombolt

#pragma once

#include "game/enemies/BaseEnemyTank.h"

namespace grombolt {

// The mortar enemy: it needs no sight of the player's tank, only to be within `aimDistance` of it,
// and lobs one arcing shell over whatever stands between onto the spot where the tank stands.
class EnemyTank2 : public BaseEnemyTank {
 public:
  bool IsAccessShoot() override;
  // The screen point it is given is not used: the shell is aimed at the player's tank itself.
  void AddBullet(Vector3 position) override;
};

}  // namespace grombolt

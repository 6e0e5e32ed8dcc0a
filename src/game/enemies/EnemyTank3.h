#pragma once

#include "game/enemies/BaseEnemyTank.h"

namespace grombolt {

// The spreading enemy: each shot is a fan of three, `angleVariance` degrees apart, from its one muzzle.
class EnemyTank3 : public BaseEnemyTank {
 public:
  static void Describe(ComponentKind& kind);

  float angleVariance = 5;

  void AddBullet(Vector3 position) override;
};

}  // namespace grombolt

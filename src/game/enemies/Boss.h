#pragma once

#include "game/enemies/BaseEnemyTank.h"

namespace grombolt {

// The big enemy at a world's end: it slides along its legs in any direction and never turns its
// hull toward where it goes.
class Boss : public BaseEnemyTank {
 public:
  void PhysicsStep() override;
  // The tank body's drive without the hull's turn and without the engine sound.
  void UpdateTankPosition();
  // That drive for any tank that moves as a boss does.
  static void Slide(BaseTank& tank);
};

}  // namespace grombolt

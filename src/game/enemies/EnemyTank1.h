#pragma once

#include "game/enemies/BaseEnemyTank.h"

namespace grombolt {

// The plain enemy: it wanders, aims and fires straight shots from each of its muzzles when it sees
// the player's tank.
class EnemyTank1 : public BaseEnemyTank {};

}  // namespace grombolt

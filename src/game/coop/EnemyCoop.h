#pragma once

#include "game/coop/NetworkedEnemy.h"
#include "game/enemies/BaseEnemyTank.h"

namespace grombolt {

// The plain enemy of a co-op arena: it wanders, aims at the nearer player tank and fires straight
// shots from each of its muzzles, as the master's copy decides.
class EnemyCoop : public NetworkedEnemy<BaseEnemyTank> {};

}  // namespace grombolt

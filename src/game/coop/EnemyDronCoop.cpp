/*
 * Fires a laser in place of a bullet, ignoring the given position.
 */
#include "game/coop/EnemyDronCoop.h"

#include "game/enemies/Dron.h"

namespace grombolt {

void EnemyDronCoop::AddBullet(Vector3 position) {
  (void)position;
  Dron::FireLaser(*this);
}

}  // namespace grombolt

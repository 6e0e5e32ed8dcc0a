/*
 * Judges and draws wandering legs without keeping state: start and length live in the calling
 * tank.
 */
#include "game/enemies/EnemyLeg.h"

#include "game/battle/BaseTank.h"

namespace grombolt {

bool EnemyLeg::IsOver(const BaseTank& tank, Vector3 start, float length) {
  float speed = tank.rigBody ? tank.rigBody->velocity().magnitude() : 0;
  // With moveForce 5, any speed under 3 ends the leg; with moveForce 0, only the distance can.
  if (static_cast<double>(tank.moveForce) * kBlockedSpeedShare > static_cast<double>(speed)) return true;
  return Vector3::Distance(start, tank.transform().position()) > length;
}

void EnemyLeg::Begin(BaseTank& tank, Vector3& start, float& length, float minLength, float maxLength) {
  Random& random = tank.world().random();
  start = tank.transform().position();
  length = random.Range(minLength, maxLength);
  float a = random.Range(-1.0f, 1.0f);
  float b = random.Range(-1.0f, 1.0f);
  tank.MoveTo({a, b});
}

}  // namespace grombolt

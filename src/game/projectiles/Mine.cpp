/*
 * Contact, blast and timer all end in Boom, which spawns the explosion prefab at the mine's
 * position and destroys the mine.
 */
#include "game/projectiles/Mine.h"

#include "platform/schema.h"

namespace grombolt {

void Mine::Describe(ComponentKind& kind) { kind.Field("explosionPrefab", &Mine::explosionPrefab); }

void Mine::ContactBegin(const Contact& contact) {
  const Object& other = *contact.object;
  if (other.CompareTag("Hero") || other.CompareTag("Enemy") || other.CompareTag("Barrel")) Boom();
}

void Mine::ExplosionDamage(int damage) {
  (void)damage;
  Boom();
}

void Mine::StartTimerBoom(float delay) { Schedule("Boom", delay, [this] { Boom(); }); }

void Mine::Boom() {
  // The timer may fire after a contact has already set this flag; that second call then ends here.
  if (exploded_) return;
  exploded_ = true;
  if (explosionPrefab) world().Spawn(explosionPrefab, transform().position(), Quaternion::identity());
  world().Destroy(object());
}

}  // namespace grombolt

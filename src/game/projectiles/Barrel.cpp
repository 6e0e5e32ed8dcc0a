/*
 * Boom is the one way out for a shot contact and a blast alike; its flag is set before the spawn
 * and the removal, so later calls do nothing.
 */
#include "game/projectiles/Barrel.h"

#include "platform/schema.h"

namespace grombolt {

void Barrel::Describe(ComponentKind& kind) { kind.Field("explosionPrefab", &Barrel::explosionPrefab); }

void Barrel::ContactBegin(const Contact& contact) {
  if (contact.object && contact.object->CompareTag("Bullet")) Boom();
}

void Barrel::ExplosionDamage(int damage) {
  (void)damage;
  Boom();
}

void Barrel::Boom() {
  if (exploded_) return;
  exploded_ = true;
  if (explosionPrefab) world().Spawn(explosionPrefab, transform().position(), Quaternion::identity());
  world().Destroy(object());
}

}  // namespace grombolt

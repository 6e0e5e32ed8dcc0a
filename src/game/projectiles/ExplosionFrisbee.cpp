/*
 * Spreads the listed shells evenly around the up axis, detaches them from the carrier and
 * schedules the carrier's destruction.
 */
#include "game/projectiles/ExplosionFrisbee.h"

#include "platform/schema.h"

namespace grombolt {

void ExplosionFrisbee::Describe(ComponentKind& kind) {
  kind.Field("bulletPrefab", &ExplosionFrisbee::bulletPrefab_).Field("bullets", &ExplosionFrisbee::bullets_);
}

void ExplosionFrisbee::Created() {
  int n = static_cast<int>(bullets_.size());
  for (int i = 0; i < n; ++i) {
    BaseBullet* shell = bullets_[static_cast<std::size_t>(i)].get();
    if (!shell) continue;
    Transform& t = shell->transform();
    // Eight shells turn by 45, 90 and so on to 360 degrees. Null slots still count in n, leaving
    // gaps; an empty list never reaches the division.
    t.SetLocalRotation(t.localRotation() * Quaternion::AngleAxis(static_cast<float>(360 / n * (i + 1)), Vector3::up()));
    t.SetParent(nullptr, true);
    shell->SetLayer(true);
  }
  world().Destroy(object(), kLifetime);
}

}  // namespace grombolt

#pragma once

#include <vector>

#include "game/projectiles/BaseBullet.h"

namespace grombolt {

// The carrier inside a frisbee: when the frisbee bursts it turns its shells into a ring, sets
// them loose on the player's side and removes itself.
class ExplosionFrisbee : public Component {
 public:
  static constexpr float kLifetime = 0.4f;

  static void Describe(ComponentKind& kind);

  // The ring is laid out as soon as the burst makes the carrier active, before its shells launch.
  void Created() override;

 private:
  Template bulletPrefab_;
  std::vector<Ref<BaseBullet>> bullets_;
};

}  // namespace grombolt

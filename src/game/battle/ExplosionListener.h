#pragma once

namespace grombolt {

// Anything a blast hurts: tanks, barrels, mines and breakable tiles.
class ExplosionListener {
 public:
  virtual ~ExplosionListener() = default;
  virtual void ExplosionDamage(int damage) = 0;
};

}  // namespace grombolt

#pragma once

#include "game/battle/ExplosionListener.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace grombolt {

// A barrel that blows up when a shot strikes it or a blast reaches it, leaving its explosion
// where it stood; side by side, barrels set each other off.
class Barrel : public Component, public ExplosionListener {
 public:
  static void Describe(ComponentKind& kind);

  Template explosionPrefab;

  void ContactBegin(const Contact& contact) override;
  void ExplosionDamage(int damage) override;
  void Boom();

 private:
  // A shot and a blast in the same step still leave a single explosion.
  bool exploded_ = false;
};

}  // namespace grombolt

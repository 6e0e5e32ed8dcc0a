#pragma once

#include "game/battle/ExplosionListener.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace grombolt {

// A mine on the ground: a tank or a barrel touching it, a blast reaching it or its fuse running
// out leaves its explosion where it lies. The mine itself hurts nobody; its explosion does.
class Mine : public Component, public ExplosionListener {
 public:
  static void Describe(ComponentKind& kind);

  Template explosionPrefab;

  void ContactBegin(const Contact& contact) override;
  void ExplosionDamage(int damage) override;
  void StartTimerBoom(float delay);
  void Boom();

 private:
  // A touch and a blast in the same step still leave a single explosion.
  bool exploded_ = false;
};

}  // namespace grombolt

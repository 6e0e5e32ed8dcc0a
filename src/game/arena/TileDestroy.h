#pragma once

#include "game/battle/ExplosionListener.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace grombolt {

// The collision part of a breakable tile: shots and blasts wear down its two points, and when they
// run out the whole tile (its parent, with the shadow) goes in a burst of debris.
class TileDestroy : public Component, public ExplosionListener {
 public:
  static constexpr int kHealth = 2;
  static constexpr float kBurstSeconds = 1;
  // The burst effect stands up from the floor.
  static constexpr float kBurstTurnDegrees = -90;

  int health = kHealth;
  Ref<Collider> col;

  void Start() override;
  void ContactBegin(const Contact& contact) override;
  void ExplosionDamage(int damage) override;
  void SetDamageTile(int damage);
  void DestroyTile();

 private:
  void SpawnBurst() const;

  // Two hits in one step would otherwise leave two bursts for one tile.
  bool broken_ = false;
};

}  // namespace grombolt

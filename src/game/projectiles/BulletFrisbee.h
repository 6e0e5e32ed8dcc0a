#pragma once

#include "game/projectiles/Bullet.h"

namespace grombolt {

// A bouncing disc that bursts into a ring of shells: on a tank, a rock or a barrel, after its
// last bounce, or by itself `delayBoom` seconds after launch.
class BulletFrisbee : public Bullet {
 public:
  static constexpr float kHitEffectScale = 1.5f;

  static void Describe(ComponentKind& kind);

  float delayBoom = 3;

  void Shoot(Vector3 position) override;
  void ContactBegin(const Contact& contact) override;
  void Boom();

 private:
  void SpawnLargeHitEffect();
  static void ScaleTree(Transform& root, float factor);

  Ref<Object> prefabBoom_;
  Template prefabHitWall_;
};

}  // namespace grombolt

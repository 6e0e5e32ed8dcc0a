#pragma once

#include "game/enemies/BaseEnemyTank.h"
#include "platform/render.h"

namespace grombolt {

// A turret with two muzzles that fire in turn, one shot each time, the first muzzle first.
class Turel : public BaseEnemyTank {
 public:
  static void Describe(ComponentKind& kind);

  Ref<Object> spawnerBulletTransform2;
  Ref<ParticleSystem> shotAnimationParticle2;
  bool isSpawner1 = true;

  void AddBullet(Vector3 position) override;
  // The second muzzle's kick-back, flash and shot sound at full volume.
  void PlayShotAnimation2();
};

}  // namespace grombolt

#pragma once

#include <vector>

#include "game/enemies/BaseEnemyTank.h"
#include "platform/render.h"
#include "platform/room.h"

namespace grombolt {

// The co-op turret: it stands still and fires from its two muzzles in turn, when the master's copy
// decides. Having nowhere to go, it streams nothing.
class EnemyTurelCoop : public BaseEnemyTank {
 public:
  static void Describe(ComponentKind& kind);

  Ref<room::NetworkView> view;
  std::vector<Ref<Object>> Heros;
  Ref<Object> spawnerBulletTransform2;
  Ref<ParticleSystem> shotAnimationParticle2;
  bool isSpawner1 = true;

  void Start() override;
  void Frame() override;
  void TakeDamage(int damage, BaseBullet* bullet) override;
  void CalculateAngleTower(Vector2 touchPos, bool needShoot) override;
  void AddBullet(Vector3 position) override;
  void PlayShotAnimation2();

  void NeedShoot(Vector2 sub);
  void NeedDamage(int damage);

 private:
  bool firedHere_ = false;
};

}  // namespace grombolt

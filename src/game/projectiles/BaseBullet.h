#pragma once

#include "platform/engine.h"

namespace grombolt {

// Every shot of the game: it takes its side's physics layer, faces the way it flies and deals
// `damage` to the tank it hits.
class BaseBullet : public Component {
 public:
  static constexpr float kWallEffectSeconds = 1;

  static void Describe(ComponentKind& kind);

  int damage = 1;
  Ref<Object> rotateView;
  bool isExplosionDamage = false;

  virtual void SetLayer(bool isHero);
  // `position` is the screen point aimed at for straight weapons and a ground point for arcing ones.
  virtual void Shoot(Vector3 position);

  void Created() override;
  void PhysicsStep() override;
  void RotateBullet();
  void AddEffectShotWall();

 protected:
  // Spawns an effect where the shot is and removes it after `seconds`.
  Object* SpawnEffect(const Template& effect, Quaternion rotation, float seconds);

 private:
  Vector3 prevPosition_;
};

}  // namespace grombolt

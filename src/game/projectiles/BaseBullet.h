#pragma once

#include "game/battle/Shot.h"
#include "platform/engine.h"

namespace grombolt {

class BaseTank;

// Every shot of the game: it takes its side's physics layer, faces the way it flies and deals
// `damage` to the tank it hits.
class BaseBullet : public Component, public Shot {
 public:
  static constexpr float kWallEffectSeconds = 1;

  static void Describe(ComponentKind& kind);

  int damage = 1;
  Ref<Object> rotateView;
  bool isExplosionDamage = false;

  void SetLayer(bool isHero) override;
  void Shoot(Vector3 position) override;

  void Created() override;
  void PhysicsStep() override;
  void RotateBullet();
  void AddEffectShotWall();

 protected:
  // The tank component a hit lands on: the last enabled one of the object.
  static BaseTank* LastEnabledTank(const Object& other);
  static bool IsTank(const Object& other) { return other.CompareTag("Enemy") || other.CompareTag("Hero"); }
  // Spawns an effect where the shot is and removes it after `seconds`.
  Object* SpawnEffect(const Template& effect, Quaternion rotation, float seconds);

 private:
  Vector3 prevPosition_;
};

}  // namespace grombolt

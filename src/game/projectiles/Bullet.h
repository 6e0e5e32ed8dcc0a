#pragma once

#include <cstdint>
#include <vector>

#include "game/projectiles/BaseBullet.h"
#include "platform/physics.h"

namespace grombolt {

class BaseTank;

// The ordinary straight shell: it flies at a constant speed along its muzzle's right axis, bounces
// off walls a set number of times, hurts the tank it hits and stops on rocks and barrels.
class Bullet : public BaseBullet {
 public:
  static constexpr float kSlowedShare = 0.7f;
  static constexpr float kStopSeconds = 0.3f;
  // Wall contacts of one step whose normals agree this closely (the cosine) are one face.
  static constexpr float kSameFace = 0.9f;

  static void Describe(ComponentKind& kind);

  float speed = 6;
  int countContactWithWalls = 1;
  Ref<Rigidbody> rigBody;
  Vector3 currentVelocity;

  void Start() override;
  void Frame() override;
  void ContactBegin(const Contact& contact) override;

 protected:
  static BaseTank* FirstTank(const Object& other);
  static bool IsRockOrBarrel(const Object& other) { return other.CompareTag("Barrel") || other.CompareTag("Rock"); }
  void SetVelocity(Vector3 velocity);
  // A stopped shot stands still where it is until it is removed, and touches nothing more.
  void StandStill();
  bool stopped() const { return stopped_; }
  // True for a further wall contact in the step of a wall hit, which the first one stands for.
  bool RepeatsThisStepsWallHit(const Contact& contact);
  void Bounce(const Contact& contact);
  void HideSprite();
  void SpawnHitEffect();

  Template individualPrefabHitWall;

 private:
  void KeepSpeed();
  void StopShot();
  static Vector3 FacingNormal(const Contact& contact, Vector3 course);
  void ReflectOffThisStepsHits();

  float startBulletSpeed_ = 0;
  bool stopped_ = false;
  std::uint64_t wallHitStep_ = 0;
  Vector3 courseBeforeWallHit_;
  // The sum of the normals of each separate wall hit of this step.
  std::vector<Vector3> wallHits_;
};

}  // namespace grombolt

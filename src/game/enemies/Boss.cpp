#include "game/enemies/Boss.h"

#include "platform/animation.h"

namespace grombolt {

namespace {

constexpr float kResting = 1e-10f;

}  // namespace

void Boss::PhysicsStep() { UpdateTankPosition(); }

void Boss::UpdateTankPosition() {
  bool resting = isSleepMove || moveVec.sqrMagnitude() < kResting;
  if (animator) {
    animator->speed = resting ? 1 : animSpeedCorrector;
    animator->SetBool("Walking", !resting);
  }
  if (isSleepMove) {
    if (rigBody) rigBody->SetVelocity(Vector3::zero());
    return;
  }
  if (moveVec.magnitude() > maxForce) moveVec = moveVec.normalized() * maxForce;
  if (rigBody) rigBody->SetVelocity(moveVec * moveForce);
}

}  // namespace grombolt

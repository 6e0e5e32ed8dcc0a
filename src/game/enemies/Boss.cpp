/*
 * Turns a tank's moveVec straight into a velocity and keeps its walking animation in step, as a
 * static so that other tanks can share it.
 */
#include "game/enemies/Boss.h"

#include "platform/animation.h"

namespace grombolt {

namespace {

// Compared with a squared length, so it stands for a moveVec shorter than 0.00001.
constexpr float kResting = 1e-10f;

}  // namespace

void Boss::PhysicsStep() { UpdateTankPosition(); }

void Boss::UpdateTankPosition() { Slide(*this); }

void Boss::Slide(BaseTank& tank) {
  bool resting = tank.isSleepMove || tank.moveVec.sqrMagnitude() < kResting;
  if (tank.animator) {
    tank.animator->speed = resting ? 1 : tank.animSpeedCorrector;
    tank.animator->SetBool("Walking", !resting);
  }
  if (tank.isSleepMove) {
    if (tank.rigBody) tank.rigBody->SetVelocity(Vector3::zero());
    return;
  }
  // Shortens without turning: with maxForce 1, (3, 0, 4) becomes (0.6, 0, 0.8).
  if (tank.moveVec.magnitude() > tank.maxForce) tank.moveVec = tank.moveVec.normalized() * tank.maxForce;
  if (tank.rigBody) tank.rigBody->SetVelocity(tank.moveVec * tank.moveForce);
}

}  // namespace grombolt

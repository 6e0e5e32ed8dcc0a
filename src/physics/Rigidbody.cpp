/*
 * Connects the rigid body component to its PhysicsBody. Activation, deactivation and destruction
 * are passed to PhysicsWorld, which makes and destroys the body and sets body_. Velocities and
 * forces go through Body(), so while no body is in the simulation reads give zero and writes are
 * dropped. The setters for kinematic and gravity only mark the body, which takes the new value at
 * its next rebuild.
 */
#include "physics/Rigidbody.h"

#include "engine/ComponentKind.h"
#include "physics/BulletConvert.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"

namespace grombolt {
namespace {

// A velocity with its frozen axes cut away: the simulation would otherwise move the body along
// them, since only its own impulses honour the freeze.
btVector3 OnFreeAxes(const btRigidBody& body, Vector3 velocity) { return ToBullet(velocity) * body.getLinearFactor(); }

}  // namespace

void Rigidbody::Describe(ComponentKind& kind) {
  kind.Field("mass", &Rigidbody::mass, [](const float& v) { MustBePositive(v); })
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("continuousCollision", &Rigidbody::continuousCollision)
      .Field("freezePositionX", &Rigidbody::freezePositionX)
      .Field("freezePositionY", &Rigidbody::freezePositionY)
      .Field("freezePositionZ", &Rigidbody::freezePositionZ)
      .Field("freezeRotationX", &Rigidbody::freezeRotationX)
      .Field("freezeRotationY", &Rigidbody::freezeRotationY)
      .Field("freezeRotationZ", &Rigidbody::freezeRotationZ);
}

void Rigidbody::BecameActive() { PhysicsWorld::Of(world()).RigidbodyChanged(*this); }

void Rigidbody::BecameInactive() { PhysicsWorld::Of(world()).RigidbodyChanged(*this); }

void Rigidbody::Destroyed() { PhysicsWorld::Of(world()).RigidbodyGone(*this); }

PhysicsBody* Rigidbody::Body() const {
  // Only a missing body is worth a synchronisation here; body_ is read again afterwards because
  // that call may have set it. A body outside the world counts as none.
  if (!body_ && isActiveAndEnabled()) PhysicsWorld::Of(world()).Synchronize();
  return body_ && body_->inWorld() ? body_ : nullptr;
}

Vector3 Rigidbody::velocity() const {
  PhysicsBody* body = Body();
  return body ? FromBullet(body->body().getLinearVelocity()) : Vector3{};
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  if (PhysicsBody* body = Body()) body->body().setLinearVelocity(OnFreeAxes(body->body(), velocity));
}

Vector3 Rigidbody::angularVelocity() const {
  PhysicsBody* body = Body();
  return body ? FromBullet(body->body().getAngularVelocity()) : Vector3{};
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
  if (PhysicsBody* body = Body()) body->body().setAngularVelocity(ToBullet(velocity));
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  PhysicsBody* physicsBody = Body();
  if (!physicsBody || isKinematic) return;
  btRigidBody& body = physicsBody->body();
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(ToBullet(force));
      break;
    case ForceMode::Acceleration:
      // Scaling by mass cancels Bullet's division by it: with mass 4, an acceleration of 3 becomes
      // a force of 12, which again accelerates the body by 3.
      body.applyCentralForce(ToBullet(force * mass));
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(ToBullet(force));
      break;
    case ForceMode::VelocityChange:
      // Setting the velocity bypasses the linear factor, which Bullet itself applies to impulses,
      // so frozen axes are cut here.
      body.setLinearVelocity(body.getLinearVelocity() + OnFreeAxes(body, force));
      break;
  }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  PhysicsBody* physicsBody = Body();
  if (!physicsBody || isKinematic) return;
  btRigidBody& body = physicsBody->body();
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    body.applyTorque(ToBullet(mode == ForceMode::Acceleration ? torque * mass : torque));
  } else {
    body.applyTorqueImpulse(ToBullet(torque));
  }
}

void Rigidbody::SetKinematic(bool kinematic) {
  // An unchanged value returns early to spare a rebuild. Writing isKinematic directly would not
  // mark the body; a body not made yet starts out marked.
  if (isKinematic == kinematic) return;
  isKinematic = kinematic;
  if (body_) body_->MarkForRebuild();
}

void Rigidbody::SetUseGravity(bool enabled) {
  if (useGravity == enabled) return;
  useGravity = enabled;
  if (body_) body_->MarkForRebuild();
}

}  // namespace grombolt

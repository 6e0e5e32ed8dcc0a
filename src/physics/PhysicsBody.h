#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace grombolt {

class Collider;
class Object;
class Rigidbody;

// One object of the simulation: the solid colliders of a rigid body as one compound shape, a lone
// static collider, or a trigger (always a body of its own, so a solid body can carry triggers).
class PhysicsBody {
 public:
  enum class Kind { Dynamic, Kinematic, Static, Trigger };

  // A rigid body's body when `sole` is null; otherwise the own body of that trigger or static collider.
  PhysicsBody(btDiscreteDynamicsWorld& world, Object& owner, Rigidbody* rigidbody, const Collider* sole);
  ~PhysicsBody();
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;

  Object& owner() const { return owner_; }
  Rigidbody* rigidbody() const { return rigidbody_; }
  Kind kind() const;
  bool isTrigger() const { return trigger_; }
  const Collider* sole() const { return sole_; }
  int layer() const;
  btRigidBody& body() { return *body_; }
  const btRigidBody& body() const { return *body_; }
  bool inWorld() const { return inWorld_; }
  bool empty() const { return colliders_.empty(); }
  // A moving body whose path is traced between steps (see ContinuousSweep), and half its
  // smallest width: how far its centre stands from what it touches head-on.
  bool sweeps() const { return inWorld_ && sweepRadius_ > 0; }
  float sweepRadius() const { return sweepRadius_; }

  void Attach(Collider& collider);
  void Detach(Collider& collider);
  // The collider behind a child shape index reported by contacts and rays.
  Collider* ColliderAt(int childIndex) const;
  void MarkForRebuild() { needsRebuild_ = true; }
  bool needsRebuild() const { return needsRebuild_; }
  // Makes the shape, mass and flags match the colliders and settings, and joins or leaves the world.
  void Rebuild();
  // Before a step: take moved placements from the objects, and the rigid body's drag.
  void PullPlacement(float step);
  // After a step: give moving bodies' placements back to their objects, with the step they took
  // (for drawing between steps).
  void PushPlacement();

 private:
  void RebuildShape();
  void ApplySettings();
  void JoinWorld();
  void LeaveWorld();
  btTransform OwnerPlacement() const;

  btDiscreteDynamicsWorld& world_;
  Object& owner_;
  Rigidbody* rigidbody_;
  const Collider* sole_;
  bool trigger_;
  std::vector<Collider*> colliders_;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes_;
  std::unique_ptr<btCompoundShape> shape_;
  std::unique_ptr<btRigidBody> body_;
  Vector3 lastPosition_;
  Quaternion lastRotation_;
  // Where the coming step starts, as drawn: where the last one ended, or where the object was put.
  Vector3 stepStartPosition_;
  Quaternion stepStartRotation_;
  float sweepRadius_ = 0;
  int joinedLayer_ = -1;
  bool inWorld_ = false;
  bool needsRebuild_ = true;
};

}  // namespace grombolt

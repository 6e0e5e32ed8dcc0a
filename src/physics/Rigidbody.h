#pragma once

#include "engine/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace grombolt {

class PhysicsBody;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Puts its object, and the colliders at and below it, under physics: the object's placement
// follows the simulation, and setting the placement teleports the body.
class Rigidbody : public Component {
 public:
  static void Describe(ComponentKind& kind);
  void BecameActive() override;
  void BecameInactive() override;
  void Destroyed() override;

  // Zero while the body is outside the simulation (its object inactive, or no collider yet).
  // A body made this frame joins the simulation when first asked, so a shot can be given its
  // velocity right after it is spawned.
  Vector3 velocity() const;
  void SetVelocity(Vector3 velocity);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(Vector3 velocity);
  // Force and Acceleration act over the next physics step (Δv = force × step ÷ mass); Impulse and
  // VelocityChange act at once.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  // Changes to the settings below reach the simulation at the next physics step.
  void SetKinematic(bool kinematic);
  void SetUseGravity(bool useGravity);

  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  // Sweeps the body between steps so that small fast bodies cannot pass through thin walls.
  bool continuousCollision = false;
  bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
  bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

 private:
  friend class PhysicsBody;
  friend class PhysicsWorld;
  PhysicsBody* Body() const;

  PhysicsBody* body_ = nullptr;
};

}  // namespace grombolt

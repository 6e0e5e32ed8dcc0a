#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/LayerMask.h"
#include "physics/Contact.h"

namespace grombolt {

class Collider;
class Rigidbody;
class World;

// The 3-D physics of a World: rigid bodies and colliders stepped at each fixed step, contacts and
// triggers reported to the components of the objects involved, ray casts and overlap queries.
// The project's layer table decides which layers touch.
class PhysicsWorld : public EngineSystem {
 public:
  // The world's physics, made on first use.
  static PhysicsWorld& Of(World& world);
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  void PhysicsStep(float step) override;

  // The nearest hit along the ray within `maxDistance`, on the layers in `mask`; false when nothing
  // is hit or the direction is zero.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(), LayerMask mask = LayerMask::Everything());
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     LayerMask mask = LayerMask::Everything());
  // Lets two colliders pass through each other from now on (or meet again), contact or not; a
  // collider whose body is rebuilt (deactivated and activated again) meets everything again.
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask = LayerMask::Everything());

  Vector3 gravity() const;
  void SetGravity(Vector3 gravity);
  // Bodies in the simulation.
  std::size_t bodyCount() const;

  // For colliders and rigid bodies, when they come, change or go.
  void ColliderChanged(Collider& collider);
  void ColliderGone(Collider& collider);
  void RigidbodyChanged(Rigidbody& rigidbody);
  void RigidbodyGone(Rigidbody& rigidbody);
  // Brings the simulation up to date with the objects: placements, arrivals and departures.
  void Synchronize();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace grombolt

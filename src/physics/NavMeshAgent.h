#pragma once

#include "engine/Component.h"
#include "engine/math/Vector3.h"

namespace grombolt {

// Walks its object over the navigation mesh towards a destination, steering around obstacles and
// other agents, and stops within `stoppingDistance` of it.
class NavMeshAgent : public Component {
 public:
  static void Describe(ComponentKind& kind);
  void BecameActive() override;
  void BecameInactive() override;

  // False when the point is off the mesh or the agent is not on one.
  bool SetDestination(Vector3 target);
  void ResetPath();
  // Moves the agent at once, without walking.
  void Warp(Vector3 position);
  Vector3 destination() const { return destination_; }
  bool hasPath() const { return hasPath_; }
  Vector3 velocity() const { return velocity_; }
  // Along the path; infinity while the path is not known.
  float remainingDistance() const { return remainingDistance_; }

  float speed = 3.5f;
  float acceleration = 8;
  float stoppingDistance = 0;
  float radius = 0.5f;
  float height = 2;

 private:
  friend class NavigationWorld;
  int crowdIndex_ = -1;
  Vector3 destination_;
  Vector3 velocity_;
  float remainingDistance_ = 0;
  bool hasPath_ = false;
};

}  // namespace grombolt

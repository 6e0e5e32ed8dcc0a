#pragma once

#include <memory>
#include <string>

#include "engine/EngineSystem.h"
#include "engine/math/Vector3.h"
#include "physics/NavMeshBuilder.h"

namespace grombolt {

class NavMeshAgent;
class World;

// The navigation mesh of the active scene, built from its static colliders on walkable layers the
// first time an agent needs it (and kept per scene name), and the crowd that moves the agents
// over it once a frame, after the frame steps.
class NavigationWorld : public EngineSystem {
 public:
  static NavigationWorld& Of(World& world);
  explicit NavigationWorld(World& world);
  ~NavigationWorld() override;

  void LateFrame() override;

  NavMeshSettings& settings() { return settings_; }
  // Builds the mesh of the active scene now if it is not yet built; false when there is none.
  bool EnsureMesh();
  // The nearest point of the mesh within `range`, or false.
  bool SamplePosition(Vector3 point, float range, Vector3& onMesh);

  // For the agents.
  void AgentEnabled(NavMeshAgent& agent);
  void AgentDisabled(NavMeshAgent& agent);
  bool SetDestination(NavMeshAgent& agent, Vector3 target);
  void ResetPath(NavMeshAgent& agent);
  void Warp(NavMeshAgent& agent, Vector3 position);

  struct Impl;

 private:
  NavGeometry CollectGeometry() const;
  // Puts agents enabled since the last frame on the mesh, and passes on changed speeds and sizes.
  void JoinNewAgents();

  World& world_;
  NavMeshSettings settings_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace grombolt

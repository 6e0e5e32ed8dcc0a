#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/math/Vector3.h"
#include "physics/NavMeshBuilder.h"

namespace grombolt {

class Collider;
class NavMeshAgent;
class World;

// What a path query plans around: the static world widened by the radius of the body that is to
// drive it, with the asker's say over which colliders stand in the way.
struct PathRules {
  float radius = 0.5f;
  // The highest step the body gets over; anything taller stands in the way.
  float maxClimb = 0.4f;
  // Whether a collider on the mesh layers blocks the way; unset, the static ones do, as for agents.
  std::function<bool(const Collider&)> blocks;
};

// A way over the mesh: its corners from the start to the end, and whether it reaches the place asked
// for or stops at the nearest point it can get to.
struct NavPath {
  std::vector<Vector3> corners;
  bool complete = false;

  float Length() const;
};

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

  // The shortest way from `from` to `to` on a mesh built for `rules` from the active scene as it
  // stands the first time those rules are asked for (one mesh a scene, radius and climb, so what
  // blocks must not change between queries of the same size). No corners when `from` is off that
  // mesh.
  NavPath FindPath(Vector3 from, Vector3 to, const PathRules& rules);
  // Drops the meshes of path queries, so that the next query plans on the arena as it is now (a
  // wall shot down, a gate opened).
  void ForgetPathMeshes();

  // For the agents.
  void AgentEnabled(NavMeshAgent& agent);
  void AgentDisabled(NavMeshAgent& agent);
  bool SetDestination(NavMeshAgent& agent, Vector3 target);
  void ResetPath(NavMeshAgent& agent);
  void Warp(NavMeshAgent& agent, Vector3 position);

  struct Impl;

 private:
  NavGeometry CollectGeometry(const std::function<bool(const Collider&)>& blocks) const;
  // Puts agents enabled since the last frame on the mesh, and passes on changed speeds and sizes.
  void JoinNewAgents();

  World& world_;
  NavMeshSettings settings_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace grombolt

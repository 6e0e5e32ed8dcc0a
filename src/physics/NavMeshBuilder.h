#pragma once

#include <memory>
#include <vector>

#include "engine/LayerMask.h"
#include "engine/math/Vector3.h"

class dtNavMesh;

namespace grombolt {

// Agent sizes and precision of a navigation mesh build.
struct NavMeshSettings {
  // Static colliders on these layers make the mesh: the ground to walk on and what stands on it.
  LayerMask layers = LayerMask::Everything();
  float agentRadius = 0.5f;
  float agentHeight = 2;
  float maxClimb = 0.4f;
  float maxSlope = 45;
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
};

// Triangles of the static world that the mesh is built from.
struct NavGeometry {
  std::vector<float> vertices;  // x, y, z of each vertex
  std::vector<int> triangles;   // three vertex indexes each, wound so their normal faces out

  // A box given by its centre, half extents and its axes in world space.
  void AddBox(Vector3 centre, Vector3 half, Vector3 right, Vector3 up, Vector3 forward);
};

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPointer = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// The Recast build: voxelise the geometry, keep what an agent can stand on, and make Detour's mesh
// of it. Null, after logging why, when nothing walkable was found.
class NavMeshBuilder {
 public:
  static NavMeshPointer Build(const NavGeometry& geometry, const NavMeshSettings& settings);
};

}  // namespace grombolt

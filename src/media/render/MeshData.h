#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace grombolt {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
};

// Triangles sharing vertices. Each triangle is wound so that the cross product of its first two
// edges points out of the surface.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  std::uint32_t AddVertex(Vector3 position, Vector3 normal, Vector2 uv);
  // Fixes the winding from the vertices' normals, so callers may list the corners in any turn.
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
};

}  // namespace grombolt

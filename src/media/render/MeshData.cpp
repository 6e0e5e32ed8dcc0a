/*
 * Grows an indexed triangle mesh. AddVertex returns the index the other calls take, so vertices
 * must go in before the triangles naming them.
 */
#include "media/render/MeshData.h"

namespace grombolt {

std::uint32_t MeshData::AddVertex(Vector3 position, Vector3 normal, Vector2 uv) {
  vertices.push_back({position, normal, uv});
  return static_cast<std::uint32_t>(vertices.size() - 1);
}

void MeshData::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const MeshVertex& va = vertices[a];
  const MeshVertex& vb = vertices[b];
  const MeshVertex& vc = vertices[c];
  Vector3 facing = Vector3::Cross(vb.position - va.position, vc.position - va.position);
  Vector3 outward = va.normal + vb.normal + vc.normal;
  // Swapping two corners reverses the turn.
  if (Vector3::Dot(facing, outward) < 0) std::swap(b, c);
  indices.insert(indices.end(), {a, b, c});
}

// The quad is split along a-c, so the corners must follow its outline.
void MeshData::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

}  // namespace grombolt

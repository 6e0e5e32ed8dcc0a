#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "engine/math/Color.h"
#include "media/render/Matrix4.h"
#include "media/render/MeshData.h"

namespace grombolt {

// One copy of a mesh to draw: its placement and colour.
struct MeshInstance {
  Matrix4 model;
  Color color;
};

// A mesh on the GPU, drawn many times in one call with a buffer of placements and colours.
// Attributes: 0 position, 1 normal, 2 uv, 3-6 the model matrix's columns, 7 the colour.
class GlMesh {
 public:
  explicit GlMesh(const MeshData& data);
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  void DrawInstances(const std::vector<MeshInstance>& instances) const;

 private:
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  GLuint instanceBuffer_ = 0;
  GLsizei indexCount_ = 0;
};

}  // namespace grombolt

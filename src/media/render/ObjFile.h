#pragma once

#include <istream>
#include <string>

#include "media/render/MeshData.h"

namespace grombolt {

// Reads the small subset of Wavefront OBJ the game's meshes use: positions (v), normals (vn),
// texture coordinates (vt) and polygon faces (f, triangulated as fans; indices may be negative).
// Faces without normals are shaded flat. Object, group, smoothing and material lines are skipped.
class ObjFile {
 public:
  // Throws FieldError naming `fileName` and the line of the first fault.
  static MeshData Parse(std::istream& in, const std::string& fileName);
};

}  // namespace grombolt

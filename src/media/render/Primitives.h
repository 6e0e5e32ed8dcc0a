#pragma once

#include <optional>
#include <string_view>

#include "media/render/MeshData.h"

namespace grombolt {

// The built-in meshes, centred on the origin: a unit box, a sphere one across, a cylinder and a
// capsule one across and two high, a cone one across and one high, a 10 by 10 plane facing up,
// and a unit quad facing -Z for sprites and text.
class Primitives {
 public:
  // By name ("Box", "Sphere", "Cylinder", "Capsule", "Cone", "Plane", "Quad"); none for others.
  static std::optional<MeshData> Make(std::string_view name);
  static MeshData Box();
  static MeshData Sphere();
  static MeshData Cylinder();
  static MeshData Capsule();
  static MeshData Cone();
  static MeshData Plane();
  static MeshData Quad();
};

}  // namespace grombolt

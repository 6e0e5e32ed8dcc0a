#pragma once

#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace grombolt {

// A 4×4 matrix in column-major order, as OpenGL takes it.
struct Matrix4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4 Identity() { return {}; }
  static Matrix4 TranslationRotationScale(Vector3 position, Quaternion rotation, Vector3 scale);
  // Left-handed perspective: the camera looks along +Z; depth maps to [-1, 1].
  static Matrix4 Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
  static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);
  // The inverse of a rigid placement (rotation and translation only).
  static Matrix4 InverseRigid(Vector3 position, Quaternion rotation);

  float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
  float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
  Matrix4 operator*(const Matrix4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;
  // x, y, z and w of the product with (p, 1).
  std::array<float, 4> MultiplyHomogeneous(Vector3 p) const;
};

}  // namespace grombolt

/*
 * Builds the transforms that place and project things, and applies them to points. Builders start
 * from the identity a new Matrix4 holds and overwrite the cells they need. Points are treated as
 * columns, so in a * b the right-hand matrix b acts first.
 */
#include "media/render/Matrix4.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace grombolt {

Matrix4 Matrix4::TranslationRotationScale(Vector3 position, Quaternion rotation, Vector3 scale) {
  Matrix4 r;
  Vector3 axes[3] = {rotation * Vector3::right() * scale.x, rotation * Vector3::up() * scale.y,
                     rotation * Vector3::forward() * scale.z};
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = axes[c].x;
    r.at(1, c) = axes[c].y;
    r.at(2, c) = axes[c].z;
  }
  r.at(0, 3) = position.x;
  r.at(1, 3) = position.y;
  r.at(2, 3) = position.z;
  return r;
}

Matrix4 Matrix4::Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
  Matrix4 r;
  float f = 1.0f / std::tan(verticalFovDegrees * kDegToRad * 0.5f);
  // The identity's 1 at (3, 3) has to go, or w would come out as z + 1 instead of z.
  r.m.fill(0);
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  // After the divide by w = z, the near plane lands on -1 and the far plane on 1. With planes 1
  // and 3 the two terms are 2 and -3: z = 1 gives -1 / 1, z = 3 gives 3 / 3.
  r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
  r.at(2, 3) = -2 * farPlane * nearPlane / (farPlane - nearPlane);
  r.at(3, 2) = 1;
  return r;
}

Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
  Matrix4 r;
  r.at(0, 0) = 2 / (right - left);
  r.at(1, 1) = 2 / (top - bottom);
  r.at(2, 2) = -2 / (farPlane - nearPlane);
  r.at(0, 3) = -(right + left) / (right - left);
  r.at(1, 3) = -(top + bottom) / (top - bottom);
  r.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return r;
}

Matrix4 Matrix4::InverseRigid(Vector3 position, Quaternion rotation) {
  Quaternion inverse = Quaternion::Inverse(rotation);
  // Undoing "turn, then move" means moving back first, so the negated position must itself be
  // turned by the inverse.
  Vector3 t = inverse * (-position);
  return TranslationRotationScale(t, inverse, Vector3::one());
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 r;
  for (int row = 0; row < 4; ++row) {
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, c);
      r.at(row, c) = sum;
    }
  }
  return r;
}

std::array<float, 4> Matrix4::MultiplyHomogeneous(Vector3 p) const {
  std::array<float, 4> out{};
  for (int row = 0; row < 4; ++row) {
    out[static_cast<std::size_t>(row)] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
  }
  return out;
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
  auto h = MultiplyHomogeneous(p);
  // A point with w = 0 has no finite projection; it is returned undivided.
  float w = h[3] != 0 ? h[3] : 1;
  return {h[0] / w, h[1] / w, h[2] / w};
}

}  // namespace grombolt

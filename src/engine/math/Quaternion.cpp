/*
 * Builds, combines and reads back rotations, taking and giving angles in degrees. Euler and
 * FromToRotation go through AngleAxis, while LookRotation builds three perpendicular axes and
 * converts them. In a product the right-hand rotation acts first. AngleAxis, LookRotation, Inverse
 * and Normalize return identity when a length is too near zero to divide by.
 */
#include "engine/math/Quaternion.h"

#include "engine/math/MathUtil.h"

namespace grombolt {
namespace {

// fmod keeps the sign, so -30 becomes 330. A tiny negative plus 360 rounds to 360 itself, hence
// the last check.
float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

// The rotation whose basis vectors (the columns of its matrix) are right, up and forward.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
  // Each branch first finds a component that is not near zero, since the others are divided by it.
  // A half turn about Y has trace -1 and up.y 1, so s is 4 and y is 1.
  float trace = right.x + up.y + forward.z;
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    return {(up.z - forward.y) / s, (forward.x - right.z) / s, (right.y - up.x) / s, 0.25f * s};
  }
  if (right.x > up.y && right.x > forward.z) {
    float s = std::sqrt(1.0f + right.x - up.y - forward.z) * 2;
    return {0.25f * s, (up.x + right.y) / s, (forward.x + right.z) / s, (up.z - forward.y) / s};
  }
  if (up.y > forward.z) {
    float s = std::sqrt(1.0f + up.y - right.x - forward.z) * 2;
    return {(up.x + right.y) / s, 0.25f * s, (forward.y + up.z) / s, (forward.x - right.z) / s};
  }
  float s = std::sqrt(1.0f + forward.z - right.x - up.y) * 2;
  return {(forward.x + right.z) / s, (forward.y + up.z) / s, 0.25f * s, (right.y - up.x) / s};
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n == Vector3::zero()) return identity();
  float half = degrees * kDegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  return AngleAxis(yDegrees, Vector3::up()) * AngleAxis(xDegrees, Vector3::right()) *
         AngleAxis(zDegrees, Vector3::forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  if (r == Vector3::zero()) {
    // Looking straight along `up`: any right-hand axis perpendicular to forward will do.
    r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f).normalized();
  }
  // Perpendicular to forward even when `up` is not.
  Vector3 u = Vector3::Cross(f, r);
  return Normalize(FromBasis(r, u, f));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 axis = Vector3::Cross(from, to);
  float angle = Vector3::Angle(from, to);
  // Parallel and opposite vectors both have a cross product near zero; the angle tells them apart.
  if (axis.sqrMagnitude() < 1e-12f) {
    if (angle < 90.0f) return identity();
    axis = Vector3::Cross(std::fabs(from.x) < 0.9f ? Vector3::right() : Vector3::up(), from);
  }
  return AngleAxis(angle, axis);
}

Quaternion Quaternion::Inverse(Quaternion q) {
  // Dividing by the squared length inverts non-unit quaternions too.
  float n = Dot(q, q);
  if (n < 1e-20f) return identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(Quaternion q) {
  float n = std::sqrt(Dot(q, q));
  if (n < 1e-10f) return identity();
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, hence fabs; rounding above 1 would make acos return NaN.
  float d = std::min(std::fabs(Dot(Normalize(a), Normalize(b))), 1.0f);
  // Angles below about 0.16 degrees read as 0, so RotateTowards then lands on its target.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2 * kRadToDeg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosine = Dot(a, b);
  // Flipping the sign of b keeps its rotation but takes the shorter way round.
  if (cosine < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosine = -cosine;
  }
  float wa = 1 - t;
  float wb = t;
  // For nearly equal rotations sin(theta) nears zero, so the linear weights stay and Normalize
  // restores the length.
  if (cosine < 0.9995f) {
    float theta = std::acos(cosine);
    float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  if (angle <= maxDegreesDelta) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3.
  return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Vector3 Quaternion::eulerAngles() const {
  Quaternion q = Normalize(*this);
  float m02 = 2 * (q.x * q.z + q.w * q.y);
  float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  float m10 = 2 * (q.x * q.y + q.w * q.z);
  float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  float m12 = 2 * (q.y * q.z - q.w * q.x);
  float m20 = 2 * (q.x * q.z - q.w * q.y);
  float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  // Rounding can push the sine past 1, where asin gives NaN.
  float sx = Clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey;
  float ez;
  // With X near 90 or -90, Y and Z turn about the same line, so Z is set to 0 and Y takes both:
  // Euler(90, 30, 10) reads back as about (90, 20, 0).
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

Quaternion Quaternion::operator*(Quaternion o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expects a unit quaternion. A quarter turn about Y takes +Z to +X: t * w adds (1, 0, 0) and the
// last cross product adds (0, 0, -1).
Vector3 Quaternion::operator*(Vector3 v) const {
  Vector3 u{x, y, z};
  Vector3 t = Vector3::Cross(u, v) * 2;
  return v + t * w + Vector3::Cross(u, t);
}

}  // namespace grombolt

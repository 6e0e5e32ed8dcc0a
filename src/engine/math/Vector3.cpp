/*
 * Moves, mirrors and flattens vectors and measures the angles between them, guarding most
 * divisions against vectors of almost no length.
 */
#include "engine/math/Vector3.h"

#include "engine/math/MathUtil.h"

namespace grombolt {

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  Vector3 d = target - current;
  float distance = d.magnitude();
  // The zero test matters when the allowed step is negative: without it, equal points would divide
  // by zero.
  if (distance <= maxDistanceDelta || distance == 0) return target;
  return current + d / distance * maxDistanceDelta;
}

Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
  return direction - normal * (2 * Dot(direction, normal));
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  float sqr = planeNormal.sqrMagnitude();
  if (sqr < 1e-12f) return v;
  return v - planeNormal * (Dot(v, planeNormal) / sqr);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) return 0;
  // Rounding can push the quotient just past 1, where acos would return NaN.
  float cosine = Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * kRadToDeg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float angle = Angle(from, to);
  // About up, forward to right gives +90 and right to forward -90.
  return Dot(axis, Cross(from, to)) < 0 ? -angle : angle;
}

}  // namespace grombolt

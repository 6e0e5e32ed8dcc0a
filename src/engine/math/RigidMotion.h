#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace grombolt {

// A move and turn of world space that carries one placement onto another, and with it every point
// and rotation that hangs from that placement. The default carries nothing anywhere.
struct RigidMotion {
  // Points are turned about the placement they leave, which keeps the numbers small near it.
  Vector3 from;
  Quaternion turn;
  Vector3 to;

  // The motion that carries (fromPosition, fromRotation) onto (toPosition, toRotation).
  static RigidMotion Between(Vector3 fromPosition, Quaternion fromRotation, Vector3 toPosition, Quaternion toRotation) {
    return {fromPosition, toRotation * Quaternion::Inverse(fromRotation), toPosition};
  }

  Vector3 Apply(Vector3 point) const { return to + turn * (point - from); }
  Quaternion Apply(Quaternion rotation) const { return turn * rotation; }
};

}  // namespace grombolt

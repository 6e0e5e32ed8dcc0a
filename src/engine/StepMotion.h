#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/RigidMotion.h"
#include "engine/math/Vector3.h"

namespace grombolt {

// The last physics step of a body that physics moves: where it stood before the step and after it.
// Frames come at their own rate, so between steps the body is drawn part way along that step; the
// game's logic keeps seeing where the step left it.
class StepMotion {
 public:
  // Step number `step` carried the body from `before` to `after` (world placements).
  void Record(std::uint64_t step, Vector3 beforePosition, Quaternion beforeRotation, Vector3 afterPosition,
              Quaternion afterRotation);
  // Whether this is the record of step number `step`. A body that leaves the simulation is no longer
  // recorded, so its last record goes stale with the next step and is no longer drawn.
  bool IsOf(std::uint64_t step) const { return step_ == step; }
  // The motion from the body's placement now to where it is drawn, `fraction` of the way along the
  // step. A position set since the step (a spawn, a teleport, a script) is drawn where it is, and so
  // is a rotation set since.
  RigidMotion CorrectionFor(Vector3 position, Quaternion rotation, float fraction) const;

 private:
  std::uint64_t step_ = 0;
  Vector3 beforePosition_;
  Quaternion beforeRotation_;
  Vector3 afterPosition_;
  Quaternion afterRotation_;
};

}  // namespace grombolt

/*
 * Remembers a body's placement on both sides of one physics step and blends the two to find the
 * motion from its real placement to its drawn one.
 */
#include "engine/StepMotion.h"

namespace grombolt {

void StepMotion::Record(std::uint64_t step, Vector3 beforePosition, Quaternion beforeRotation, Vector3 afterPosition,
                        Quaternion afterRotation) {
  step_ = step;
  beforePosition_ = beforePosition;
  beforeRotation_ = beforeRotation;
  afterPosition_ = afterPosition;
  afterRotation_ = afterRotation;
}

RigidMotion StepMotion::CorrectionFor(Vector3 position, Quaternion rotation, float fraction) const {
  if (position != afterPosition_) return {};
  // From x 0 to x 2 with fraction 0.25, the drawn x is 0.5, which is 1.5 behind the placement.
  Vector3 drawnPosition = Vector3::LerpUnclamped(beforePosition_, afterPosition_, fraction);
  Quaternion drawnRotation = rotation == afterRotation_ ? Quaternion::Slerp(beforeRotation_, afterRotation_, fraction) : rotation;
  return RigidMotion::Between(position, rotation, drawnPosition, drawnRotation);
}

}  // namespace grombolt

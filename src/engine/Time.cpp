#include "engine/Time.h"

#include <algorithm>

namespace grombolt {

void Time::SetFixedDeltaTime(float step) { fixedDeltaTime_ = std::max(step, 0.0001f); }

void Time::SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = std::max(seconds, fixedDeltaTime_); }

void Time::BeginFrame(double realDelta) {
  ++frameCount_;
  unscaledDelta_ = std::clamp(realDelta, 0.0, static_cast<double>(maximumDeltaTime_));
  unscaledTime_ += unscaledDelta_;
  // The cap holds for game time too: a fast scale must not turn a stall into a burst of steps.
  delta_ = std::min(unscaledDelta_ * timeScale_, static_cast<double>(maximumDeltaTime_));
  time_ += delta_;
}

float Time::fixedStepFraction() const {
  return static_cast<float>(std::clamp((time_ - fixedTime_) / fixedDeltaTime_, 0.0, 1.0));
}

bool Time::TakePhysicsStep() {
  // The small tolerance keeps float steps of exactly one frame from slipping to the next frame.
  if (fixedTime_ + fixedDeltaTime_ > time_ + 1e-9) return false;
  fixedTime_ += fixedDeltaTime_;
  ++physicsSteps_;
  inPhysicsStep_ = true;
  return true;
}

}  // namespace grombolt

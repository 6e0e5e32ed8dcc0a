#pragma once

#include <cstdint>

namespace grombolt {

// Frame and game time. Game time runs at `timeScale` times real time; physics runs in fixed steps
// driven by an accumulator, at most `maximumDeltaTime` of game time a frame so a stall never
// snowballs into a burst of steps.
class Time {
 public:
  // Inside a physics step these answer the fixed step and the physics clock.
  float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : static_cast<float>(delta_); }
  float time() const { return static_cast<float>(timeAsDouble()); }
  double timeAsDouble() const { return inPhysicsStep_ ? fixedTime_ : time_; }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  double unscaledTimeAsDouble() const { return unscaledTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  float timeScale() const { return timeScale_; }
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  // The number of the frame being run, from 1; between frames, that of the last one.
  std::uint64_t frameCount() const { return frameCount_; }
  std::uint64_t physicsStepCount() const { return physicsSteps_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }
  // How far game time has run past the last physics step, as a fraction of the fixed step, in
  // [0, 1]: where between the last two steps a frame is drawn.
  float fixedStepFraction() const;

  // Negative scales read as 0.
  void SetTimeScale(float scale) { timeScale_ = scale > 0 ? scale : 0; }
  void SetFixedDeltaTime(float step);
  void SetMaximumDeltaTime(float seconds);

  // The frame loop's side: advance by a frame of real time, then take the physics steps due.
  void BeginFrame(double realDelta);
  bool TakePhysicsStep();
  void EndPhysicsStep() { inPhysicsStep_ = false; }

 private:
  double delta_ = 0;
  double unscaledDelta_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.0f / 3;
  float timeScale_ = 1;
  std::uint64_t frameCount_ = 0;
  std::uint64_t physicsSteps_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace grombolt

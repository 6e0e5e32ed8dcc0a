#pragma once

namespace grombolt {

// A part of the engine that the frame loop drives besides components: physics, rendering, audio.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // First thing in a frame, before posted calls and scene changes: the place to read input.
  virtual void BeginFrame() {}
  // After every component's PhysicsStep, once per fixed step.
  virtual void PhysicsStep(float step) { (void)step; }
  // After every component's LateFrame, once per frame.
  virtual void LateFrame() {}
};

}  // namespace grombolt

#pragma once

// What the game sees of the calendar: the wall-clock time now. Game time stops with the time
// scale; counters that run while the game is closed (daily gifts, time away) read this instead.

#include <chrono>
#include <memory>

#include "engine/EngineSystem.h"
#include "engine/World.h"

namespace grombolt {

class WallClock : public EngineSystem {
 public:
  virtual std::chrono::system_clock::time_point Now() const { return std::chrono::system_clock::now(); }

  // The world's clock: the system's own unless another was added to the world first (tests set
  // the time that way). It adds a system to the world: call it from a component's Created or
  // Start, not from inside a system's own step.
  static WallClock& Of(World& world) {
    if (WallClock* clock = world.FindSystem<WallClock>()) return *clock;
    return world.AddSystem(std::make_unique<WallClock>());
  }
};

}  // namespace grombolt

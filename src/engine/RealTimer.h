#pragma once

#include <functional>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace grombolt {

class Component;

// A one-shot call after a delay of real time, made on the main thread by the frame loop: it runs
// on the world's unscaled clock, so it goes on while the game is paused (time scale 0), and a
// test drives it by stepping the world. It belongs to the component that starts it and, like that
// component's routines, is dropped when the component ends or its object is deactivated.
class RealTimer {
 public:
  RealTimer() = default;
  RealTimer(const RealTimer&) = delete;
  RealTimer& operator=(const RealTimer&) = delete;
  ~RealTimer();

  // `elapsed` runs `seconds` of real time from now, in the first frame at or after that time;
  // a timer already running is dropped first. Nothing happens on an inactive or dying owner.
  void Start(Component& owner, float seconds, std::function<void()> elapsed);
  void Stop();
  bool running() const;

 private:
  Ref<Component> owner_;
  RoutineHandle countdown_;
};

}  // namespace grombolt

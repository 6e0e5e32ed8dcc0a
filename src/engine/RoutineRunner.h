#pragma once

#include <cstdint>
#include <vector>

#include "engine/Routine.h"

namespace grombolt {

class Component;
class Time;

// Keeps every running routine and resumes each when what it waits for comes due.
class RoutineRunner {
 public:
  explicit RoutineRunner(const Time& time) : time_(time) {}
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOf(const Component& owner);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  std::size_t count() const;

  // Next-frame, game-seconds, real-seconds and condition waits.
  void ResumeFrameWaits();
  void ResumePhysicsWaits();
  void ResumeEndOfFrameWaits();

 private:
  struct Entry {
    std::uint64_t id;
    const Component* owner;
    Routine::Handle coroutine;
    Wait::Kind kind = Wait::Kind::NextFrame;
    double due = 0;
    std::uint64_t stamp = 0;  // frame or physics step in which it last suspended
    bool running = false;  // in a step now, perhaps one that started the routine running inside it
    bool stopRequested = false;
    bool finished = false;
  };

  bool IsDue(const Entry& entry) const;
  void Resume(std::size_t index);
  void TakeWait(Entry& entry);
  void Finish(Entry& entry);
  void StopWhere(const auto& predicate);
  template <class Predicate>
  void ResumeWhere(Predicate isDue);
  void Compact();

  const Time& time_;
  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  int runningDepth_ = 0;
  int passDepth_ = 0;
};

}  // namespace grombolt

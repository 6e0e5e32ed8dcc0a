/*
 * Runs coroutines in single steps. Start takes one over and runs it to its first wait at once;
 * TakeWait then records what it waits for, and the three passes resume the entries that have come
 * due, at most one step each per pass. A step may itself start or stop routines, so ended entries
 * are at first only marked finished, and Compact removes them when no step or pass is under way.
 */
#include "engine/RoutineRunner.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace grombolt {

RoutineRunner::~RoutineRunner() { StopAll(); }

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
  std::uint64_t id = nextId_++;
  entries_.push_back({id, &owner, routine.Release()});
  // The first step may already end the routine; the returned id then names nothing that runs.
  Resume(entries_.size() - 1);
  return {id};
}

void RoutineRunner::Stop(RoutineHandle handle) {
  StopWhere([handle](const Entry& e) { return e.id == handle.id; });
}

void RoutineRunner::StopAllOf(const Component& owner) {
  StopWhere([&owner](const Entry& e) { return e.owner == &owner; });
}

void RoutineRunner::StopAll() {
  StopWhere([](const Entry&) { return true; });
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
  return handle && std::any_of(entries_.begin(), entries_.end(), [handle](const Entry& e) {
           return e.id == handle.id && !e.finished && !e.stopRequested;
         });
}

std::size_t RoutineRunner::count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.finished && !e.stopRequested; }));
}

void RoutineRunner::StopWhere(const auto& predicate) {
  for (Entry& entry : entries_) {
    if (entry.finished || !predicate(entry)) continue;
    // A routine cannot be torn down from inside its own step, nor from a step of one it started
    // there: its frame is still on the stack. It goes when its step returns.
    if (entry.running) {
      entry.stopRequested = true;
    } else {
      Finish(entry);
    }
  }
  Compact();
}

bool RoutineRunner::IsDue(const Entry& entry) const {
  // A wait of zero seconds still costs a frame: suspended in frame 10, it is due in frame 11 at
  // the earliest.
  bool waitedAFrame = entry.stamp < time_.frameCount();
  switch (entry.kind) {
    case Wait::Kind::NextFrame:
      return waitedAFrame;
    case Wait::Kind::GameSeconds:
      return waitedAFrame && time_.timeAsDouble() >= entry.due;
    case Wait::Kind::RealSeconds:
      return waitedAFrame && time_.unscaledTimeAsDouble() >= entry.due;
    case Wait::Kind::Until:
      return waitedAFrame;  // the condition itself is tested in the pass
    default:
      return false;
  }
}

void RoutineRunner::ResumeFrameWaits() {
  ResumeWhere([this](Entry& e) {
    if (!IsDue(e)) return false;
    // The condition is called last, so never in the frame in which the routine suspended.
    return e.kind != Wait::Kind::Until || e.coroutine.promise().wait.condition();
  });
}

void RoutineRunner::ResumePhysicsWaits() {
  ResumeWhere([this](Entry& e) {
    return e.kind == Wait::Kind::NextPhysicsStep && e.stamp < time_.physicsStepCount();
  });
}

void RoutineRunner::ResumeEndOfFrameWaits() {
  // No stamp is compared here: a routine that waits for the end of the frame again during the pass
  // is not met twice, as the pass visits each index once.
  ResumeWhere([](Entry& e) { return e.kind == Wait::Kind::EndOfFrame; });
}

template <class Predicate>
void RoutineRunner::ResumeWhere(Predicate isDue) {
  ++passDepth_;
  // Routines started during the pass are appended and wait for the next pass.
  std::size_t end = entries_.size();
  for (std::size_t i = 0; i < end; ++i) {
    if (!entries_[i].finished && !entries_[i].stopRequested && isDue(entries_[i])) Resume(i);
  }
  --passDepth_;
  Compact();
}

void RoutineRunner::Resume(std::size_t index) {
  Routine::Handle coroutine = entries_[index].coroutine;
  entries_[index].running = true;
  // Holds Compact off, so `index` still names this entry after the step, whatever the step stops.
  ++runningDepth_;
  coroutine.resume();
  --runningDepth_;
  Entry& entry = entries_[index];  // the vector may have grown during the step
  entry.running = false;
  // The promise can still be read after the coroutine has ended, because final_suspend leaves the
  // frame in place until Finish destroys it.
  if (coroutine.promise().error) {
    try {
      std::rethrow_exception(coroutine.promise().error);
    } catch (const std::exception& e) {
      Log::Error(std::string("A timed routine failed and was stopped: ") + e.what());
    } catch (...) {
      Log::Error("A timed routine failed and was stopped");
    }
    Finish(entry);
  } else if (coroutine.done() || entry.stopRequested) {
    Finish(entry);
  } else {
    TakeWait(entry);
  }
}

void RoutineRunner::TakeWait(Entry& entry) {
  const Wait& wait = entry.coroutine.promise().wait;
  entry.kind = wait.kind;
  switch (wait.kind) {
    case Wait::Kind::GameSeconds:
      entry.due = time_.timeAsDouble() + wait.seconds;
      break;
    case Wait::Kind::RealSeconds:
      entry.due = time_.unscaledTimeAsDouble() + wait.seconds;
      break;
    default:
      entry.due = 0;
  }
  // Physics waits are stamped with the physics step count because ResumePhysicsWaits compares
  // against it.
  entry.stamp = wait.kind == Wait::Kind::NextPhysicsStep ? time_.physicsStepCount() : time_.frameCount();
}

void RoutineRunner::Finish(Entry& entry) {
  // A second destroy of the same coroutine would be undefined behaviour.
  if (entry.finished) return;
  entry.finished = true;
  entry.coroutine.destroy();
}

void RoutineRunner::Compact() {
  if (passDepth_ > 0 || runningDepth_ > 0) return;
  std::erase_if(entries_, [](const Entry& e) { return e.finished; });
}

}  // namespace grombolt

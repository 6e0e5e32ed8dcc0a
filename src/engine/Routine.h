#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace grombolt {

// What a suspended routine waits for before it takes its next step.
struct Wait {
  enum class Kind { NextFrame, GameSeconds, RealSeconds, NextPhysicsStep, EndOfFrame, Until };
  Kind kind = Kind::NextFrame;
  double seconds = 0;
  std::function<bool()> condition;
};

// A timed routine: a coroutine that a component runs step by step, e.g.
//   Routine Blink() { while (true) { Toggle(); co_await Seconds(0.5f); } }
class Routine {
 public:
  struct promise_type {
    Wait wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  // Hands the coroutine over to the runner, which destroys it when it ends or is stopped.
  Handle Release() {
    Handle released = handle_;
    handle_ = {};
    return released;
  }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// The awaitable behind every wait below.
struct WaitFor {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) { routine.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

inline WaitFor NextFrame() { return {{Wait::Kind::NextFrame, 0, {}}}; }
// Game time: frozen while the time scale is 0.
inline WaitFor Seconds(float seconds) { return {{Wait::Kind::GameSeconds, seconds, {}}}; }
// Real time: goes on whatever the time scale.
inline WaitFor RealSeconds(float seconds) { return {{Wait::Kind::RealSeconds, seconds, {}}}; }
inline WaitFor NextPhysicsStep() { return {{Wait::Kind::NextPhysicsStep, 0, {}}}; }
inline WaitFor EndOfFrame() { return {{Wait::Kind::EndOfFrame, 0, {}}}; }
// Tested once a frame, from the next frame on.
inline WaitFor Until(std::function<bool()> condition) { return {{Wait::Kind::Until, 0, std::move(condition)}}; }

// Names a started routine, to stop it later; empty when default-made.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace grombolt

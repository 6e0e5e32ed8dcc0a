#include "engine/RealTimer.h"

#include "engine/Component.h"

namespace grombolt {
namespace {

Routine Countdown(float seconds, std::function<void()> elapsed) {
  co_await RealSeconds(seconds);
  elapsed();
}

}  // namespace

// A timer kept by a component goes with it; one kept elsewhere must not fire after it is gone.
RealTimer::~RealTimer() { Stop(); }

void RealTimer::Start(Component& owner, float seconds, std::function<void()> elapsed) {
  Stop();
  owner_ = &owner;
  countdown_ = owner.StartRoutine(Countdown(seconds, std::move(elapsed)));
}

void RealTimer::Stop() {
  if (running()) owner_->StopRoutine(countdown_);
  countdown_ = {};
}

bool RealTimer::running() const { return countdown_ && owner_ && owner_->IsRunning(countdown_); }

}  // namespace grombolt

#include "engine/Component.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace grombolt {

Component::~Component() = default;

const Time& Component::time() const { return world().time(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  world().EnabledChanged(*this, enabled);
}

void Component::Schedule(std::string name, float delay, std::function<void()> call) {
  // Its calls were dropped when it ended; one asked for later would outlive it.
  if (tornDown_) {
    Log::Warning("\"" + name + "\" is not scheduled: its component on " + object_->path() + " has ended");
    return;
  }
  world().scheduler().Schedule(this, std::move(name), world().time().timeAsDouble() + delay, std::move(call));
}

void Component::CancelScheduled(std::string_view name) { world().scheduler().Cancel(this, name); }

void Component::CancelAllScheduled() { world().scheduler().CancelAllOf(this); }

bool Component::IsScheduled(std::string_view name) const { return world().scheduler().IsScheduled(this, name); }

RoutineHandle Component::StartRoutine(Routine routine) {
  // A routine belongs to an active object; one asked for on an inactive object never runs.
  if (!object_->activeInHierarchy() || destroying_) return {};
  return world().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (handle) world().routines().Stop(handle);
}

void Component::StopAllRoutines() { world().routines().StopAllOf(*this); }

bool Component::IsRunning(RoutineHandle handle) const { return world().routines().IsRunning(handle); }

}  // namespace grombolt

/*
 * Runs the state machine: Start drops transitions to unknown states and enters the first state,
 * then each Frame advances the clock, takes at most one transition and poses the transforms.
 * States are held by index, and an index equal to the number of states stands for none, which is
 * how an animator without states stays idle. Parameters are set from outside and keep their value
 * when a transition uses them.
 */
#include "media/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/ComponentKind.h"
#include "engine/ContentError.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "media/animation/AnimationFields.h"

namespace grombolt {
namespace {

// IndexOf returns the first match, so a second state of the same name could never be reached by
// name.
void NamesMustBeUnique(const std::vector<AnimatorState>& states) {
  std::set<std::string> seen;
  for (const AnimatorState& state : states) {
    if (!seen.insert(state.name).second) throw FieldError("two states are named \"" + state.name + "\"");
  }
}

}  // namespace

void Animator::Describe(ComponentKind& kind) {
  kind.Field("speed", &Animator::speed)
      .Field("defaultState", &Animator::defaultState)
      .Field("states", &Animator::states, NamesMustBeUnique)
      .Field("transitions", &Animator::transitions);
}

void Animator::SetBool(std::string_view parameter, bool value) {
  // The map compares string views directly, so a string is built only when a parameter is set for
  // the first time.
  auto found = parameters_.find(parameter);
  if (found == parameters_.end()) {
    parameters_.emplace(std::string(parameter), value);
  } else {
    found->second = value;
  }
}

bool Animator::GetBool(std::string_view parameter) const {
  auto found = parameters_.find(parameter);
  return found != parameters_.end() && found->second;
}

const std::string& Animator::currentStateName() const {
  // Static because the method returns a reference, which has to outlive the call.
  static const std::string none;
  const AnimatorState* state = current();
  return state ? state->name : none;
}

const AnimatorState* Animator::current() const { return current_ < states.size() ? &states[current_] : nullptr; }

// Gives states.size() when no state has the name; callers compare against that instead of a
// separate flag.
std::size_t Animator::IndexOf(std::string_view name) const {
  auto found = std::find_if(states.begin(), states.end(), [name](const AnimatorState& s) { return s.name == name; });
  return static_cast<std::size_t>(found - states.begin());
}

void Animator::Start() {
  // Comes before Enter so that TakeTransition later finds only transitions whose named states
  // exist.
  DropUnknownStates();
  std::size_t start = defaultState.empty() ? 0 : IndexOf(defaultState);
  if (start == states.size() && !defaultState.empty()) {
    Log::Error(object().path() + ": Animator field \"defaultState\": no state \"" + defaultState + "\"; starting in the first");
    start = 0;
  }
  Enter(start);
}

// Transitions are checked against the states once the whole component is read.
void Animator::DropUnknownStates() {
  std::erase_if(transitions, [this](const AnimatorTransition& t) {
    for (const std::string& name : {t.from, t.to}) {
      // An empty name is passed over because an empty "from" means any state, not a missing one.
      if (name.empty() || IndexOf(name) < states.size()) continue;
      Log::Error(object().path() + ": Animator field \"transitions\": no state \"" + name + "\"; the transition is ignored");
      return true;
    }
    return false;
  });
}

// Poses the tracks at time 0 at once, so the state shows from the moment it is entered. Time
// played beyond the end of the previous state is not carried over.
void Animator::Enter(std::size_t state) {
  current_ = state;
  stateTime_ = 0;
  ApplyTracks();
}

void Animator::Frame() {
  const AnimatorState* state = current();
  if (!state) return;
  stateTime_ += time().deltaTime() * speed;
  // Runs after the clock moves, so a state that reaches its end in this frame can be left in the
  // same frame.
  TakeTransition();
  ApplyTracks();
}

// Needs a current state, which Frame has checked before it gets here.
bool Animator::CanLeave(const AnimatorTransition& transition) const {
  const AnimatorState& state = *current();
  // A transition from any state does not apply in the state it leads to. Otherwise a parameter
  // that stays true would enter that state again each frame and hold it at time 0.
  if (transition.from.empty() ? transition.to == state.name : transition.from != state.name) return false;
  if (!transition.parameter.empty() && GetBool(transition.parameter) != transition.value) return false;
  // stateTime_ is not wrapped for looping states, so afterEnd holds for them too, once the first
  // pass is complete.
  return !transition.afterEnd || stateTime_ >= state.duration;
}

void Animator::TakeTransition() {
  // The order in content is the priority: the first transition that can be taken wins, and the
  // rest wait for a later frame.
  for (const AnimatorTransition& transition : transitions) {
    if (CanLeave(transition)) {
      Enter(IndexOf(transition.to));
      return;
    }
  }
}

void Animator::ApplyTracks() const {
  const AnimatorState* state = current();
  if (!state) return;
  // With a duration of 0.4 and 1.0 seconds played, a looping state shows time 0.2 and any other
  // holds at 0.4. The reader refuses durations of zero or less, for which fmod would have no
  // usable result.
  float t = state->loop ? std::fmod(stateTime_, state->duration) : std::min(stateTime_, state->duration);
  for (const AnimationTrack& track : state->tracks) {
    Transform* target = track.target.empty() ? &transform() : transform().Find(track.target);
    // A path that finds no child skips its track, and the others still play.
    if (target) track.Apply(*target, t);
  }
}

}  // namespace grombolt

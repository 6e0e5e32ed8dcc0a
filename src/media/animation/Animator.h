#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "media/animation/AnimatorState.h"
#include "media/animation/AnimatorTransition.h"

namespace grombolt {

class ComponentKind;

// A state machine from content: it plays one state at a time (layer 0), moves on along the first
// transition whose bool parameter and end condition hold, and drives the state's transform tracks.
// Runs on game time times `speed`, so it stands still while the game is paused.
//   {"kind": "Animator", "defaultState": "Walk",
//    "states": [{"name": "Walk", "duration": 0.4, "loop": true},
//               {"name": "Hide", "duration": 0.8,
//                "tracks": [{"target": "Body", "property": "position",
//                            "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [0, -1, 0]}]}]}],
//    "transitions": [{"from": "Walk", "to": "Hide", "parameter": "Hided", "value": true}]}
class Animator : public Component {
 public:
  static void Describe(ComponentKind& kind);

  void SetBool(std::string_view parameter, bool value);
  // False for a parameter never set.
  bool GetBool(std::string_view parameter) const;
  bool IsInState(std::string_view name) const { return currentStateName() == name; }
  // Empty while the animator has no states.
  const std::string& currentStateName() const;
  // Seconds the current state has played, scaled by `speed`.
  float stateTime() const { return stateTime_; }

  void Start() override;
  void Frame() override;

  float speed = 1;
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

 private:
  const AnimatorState* current() const;
  void Enter(std::size_t state);
  bool CanLeave(const AnimatorTransition& transition) const;
  void TakeTransition();
  void ApplyTracks() const;
  void DropUnknownStates();
  std::size_t IndexOf(std::string_view name) const;

  std::map<std::string, bool, std::less<>> parameters_;
  std::size_t current_ = 0;
  float stateTime_ = 0;
};

}  // namespace grombolt

#pragma once

#include <string>
#include <vector>

#include "media/animation/AnimationTrack.h"

namespace grombolt {

// A state of an animator: how long it plays, whether it starts over at its end, and the tracks
// that show it.
struct AnimatorState {
  std::string name;
  float duration = 1;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
};

// {"name": "Hide", "duration": 0.8, "loop": false, "tracks": [...]}
template <>
struct FieldCodec<AnimatorState> : PlainCopy<AnimatorState> {
  static const char* TypeName() { return "animator state"; }
  static void Read(const Json& j, AnimatorState& out, ReadContext& context);
};

}  // namespace grombolt

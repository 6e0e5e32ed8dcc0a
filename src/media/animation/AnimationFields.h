#pragma once

// How the animation value types (tracks, states, transitions) are read from content. Included
// where they are read or described; kept out of the headers that component headers see.

#include "engine/FieldCodec.h"
#include "media/animation/AnimationTrack.h"
#include "media/animation/AnimatorState.h"
#include "media/animation/AnimatorTransition.h"

namespace grombolt {

// {"target": "Body", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, ...]}
template <>
struct FieldCodec<AnimationTrack> : PlainCopy<AnimationTrack> {
  static const char* TypeName() { return "animation track"; }
  static void Read(const Json& j, AnimationTrack& out, ReadContext& context);
};

template <>
struct FieldCodec<AnimationTrack::Key> : PlainCopy<AnimationTrack::Key> {
  static const char* TypeName() { return "animation key"; }
  static void Read(const Json& j, AnimationTrack::Key& out, ReadContext& context);
};

// {"name": "Hide", "duration": 0.8, "loop": false, "tracks": [...]}
template <>
struct FieldCodec<AnimatorState> : PlainCopy<AnimatorState> {
  static const char* TypeName() { return "animator state"; }
  static void Read(const Json& j, AnimatorState& out, ReadContext& context);
};

// {"from": "Walk", "to": "Hide", "parameter": "Hided", "value": true}
template <>
struct FieldCodec<AnimatorTransition> : PlainCopy<AnimatorTransition> {
  static const char* TypeName() { return "animator transition"; }
  static void Read(const Json& j, AnimatorTransition& out, ReadContext& context);
};

}  // namespace grombolt

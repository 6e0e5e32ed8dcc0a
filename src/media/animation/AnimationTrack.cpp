/*
 * Turns a list of keys into a value at a given time and writes that value to a transform. The
 * readers below build tracks from JSON and refuse those that Sample could not walk: its search
 * relies on at least one key and on times that never go back.
 */
#include "media/animation/AnimationTrack.h"

#include "engine/Transform.h"
#include "media/animation/AnimationFields.h"
#include "media/animation/ContentMembers.h"

namespace grombolt {

Vector3 AnimationTrack::Sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Key& from = keys[i - 1];
    const Key& to = keys[i];
    // Stops at the first key that is not before the time. With keys at 0 and 0.8 and time 0.2,
    // along is 0.25, a quarter of the way. Two keys at 0.5 make a jump: time 0.5 gives the first
    // one's value, later times start from the second.
    if (time > to.time) continue;
    float span = to.time - from.time;
    float along = span > 0 ? (time - from.time) / span : 1;
    return from.value + (to.value - from.value) * along;
  }
  return keys.back().value;
}

void AnimationTrack::Apply(Transform& transform, float time) const {
  Vector3 value = Sample(time);
  switch (property) {
    case Property::Position:
      transform.SetLocalPosition(value);
      break;
    case Property::Rotation:
      transform.SetLocalEulerAngles(value);
      break;
    case Property::Scale:
      transform.SetLocalScale(value);
      break;
  }
}

void FieldCodec<AnimationTrack>::Read(const Json& j, AnimationTrack& out, ReadContext& context) {
  ContentMembers members(j, "an animation track", {"target", "property", "keys"});
  out = AnimationTrack();
  members.Read("target", out.target, context);
  members.Read("property", out.property, context);
  members.ReadRequired("keys", out.keys, context);
  if (out.keys.empty()) members.Fail("a track needs at least one key");
  for (std::size_t i = 1; i < out.keys.size(); ++i) {
    // Equal times pass, since they express a jump. Counting starts at 0, so times 0, 0.5, 0.3 are
    // reported as key 2.
    if (out.keys[i].time < out.keys[i - 1].time) members.Fail("the keys' times must not go back (key " + std::to_string(i) + ")");
  }
}

void FieldCodec<AnimationTrack::Key>::Read(const Json& j, AnimationTrack::Key& out, ReadContext& context) {
  ContentMembers members(j, "an animation key", {"time", "value"});
  members.ReadRequired("time", out.time, context);
  members.ReadRequired("value", out.value, context);
}

}  // namespace grombolt

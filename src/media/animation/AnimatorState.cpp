/*
 * Reads one animator state from JSON and refuses a state without a name or with a duration that
 * cannot be played.
 */
#include "media/animation/AnimatorState.h"

#include "media/animation/AnimationFields.h"
#include "media/animation/ContentMembers.h"

namespace grombolt {

void FieldCodec<AnimatorState>::Read(const Json& j, AnimatorState& out, ReadContext& context) {
  ContentMembers members(j, "an animator state", {"name", "duration", "loop", "tracks"});
  // Starts from the defaults, so an omitted duration is 1 second and an omitted "loop" is false,
  // whatever out held before.
  out = AnimatorState();
  members.ReadRequired("name", out.name, context);
  members.Read("duration", out.duration, context);
  members.Read("loop", out.loop, context);
  members.Read("tracks", out.tracks, context);
  if (out.name.empty()) members.Fail("a state needs a name");
  if (out.duration <= 0) members.Fail("the duration of \"" + out.name + "\" must be greater than zero");
}

}  // namespace grombolt

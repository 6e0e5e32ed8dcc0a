/*
 * Reads one animator transition from JSON. Whether its states exist is left to the Animator, which
 * sees both lists.
 */
#include "media/animation/AnimatorTransition.h"

#include "media/animation/AnimationFields.h"
#include "media/animation/ContentMembers.h"

namespace grombolt {

void FieldCodec<AnimatorTransition>::Read(const Json& j, AnimatorTransition& out, ReadContext& context) {
  ContentMembers members(j, "an animator transition", {"from", "to", "parameter", "value", "afterEnd"});
  out = AnimatorTransition();
  members.Read("from", out.from, context);
  members.ReadRequired("to", out.to, context);
  members.Read("parameter", out.parameter, context);
  members.Read("value", out.value, context);
  members.Read("afterEnd", out.afterEnd, context);
  // With neither condition, Animator::CanLeave would hold in the first frame and the state would
  // be left at once.
  if (out.parameter.empty() && !out.afterEnd) members.Fail("a transition needs a \"parameter\" or \"afterEnd\": true");
}

}  // namespace grombolt

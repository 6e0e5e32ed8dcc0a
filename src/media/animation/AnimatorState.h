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

}  // namespace grombolt

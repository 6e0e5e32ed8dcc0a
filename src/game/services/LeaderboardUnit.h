#pragma once

#include "platform/engine.h"

namespace grombolt {

class Text;

// One row of the leaderboard screen.
class LeaderboardUnit : public Component {
 public:
  static void Describe(ComponentKind& kind);

  Ref<Text> Place;
  Ref<Text> Name;
  Ref<Text> Score;
};

}  // namespace grombolt

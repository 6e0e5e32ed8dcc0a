#pragma once

#include <vector>

#include "platform/engine.h"

namespace grombolt {

class LeaderboardUnit;

// The leaderboard screen: owns the rows found among its children and hides them when it starts,
// until there is something to fill them with.
class LeaderboardUpdater : public Component {
 public:
  static void Describe(ComponentKind& kind);

  void Start() override;

  std::vector<Ref<LeaderboardUnit>> leaderboardUnits;
  int currentPos = -50;
};

}  // namespace grombolt

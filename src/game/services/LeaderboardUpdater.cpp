/*
 * Gathers the LeaderboardUnit components found under its object when it starts, and switches off
 * the object of each.
 */
#include "game/services/LeaderboardUpdater.h"

#include "game/services/LeaderboardUnit.h"
#include "platform/schema.h"

namespace grombolt {

void LeaderboardUpdater::Describe(ComponentKind& kind) { kind.Field("currentPos", &LeaderboardUpdater::currentPos); }

void LeaderboardUpdater::Start() {
  // Clearing first keeps a repeated Start from listing the rows twice.
  leaderboardUnits.clear();
  for (LeaderboardUnit* unit : object().GetComponentsInChildren<LeaderboardUnit>()) {
    leaderboardUnits.emplace_back(unit);
    unit->object().SetActive(false);
  }
}

}  // namespace grombolt

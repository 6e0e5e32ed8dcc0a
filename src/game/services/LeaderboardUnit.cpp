/*
 * Gives a row's three text references their field names in the component schema.
 */
#include "game/services/LeaderboardUnit.h"

#include "platform/schema.h"
#include "platform/ui.h"

namespace grombolt {

void LeaderboardUnit::Describe(ComponentKind& kind) {
  kind.Field("Place", &LeaderboardUnit::Place).Field("Name", &LeaderboardUnit::Name).Field("Score", &LeaderboardUnit::Score);
}

}  // namespace grombolt

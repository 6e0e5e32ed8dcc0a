#pragma once

#include "platform/engine.h"

namespace grombolt {

class TutorialSpawn;

// The co-op tutorial, played alone and offline: the player's tank takes no damage and the first
// base of the chain opens at once.
class TutorialCoop : public Component {
 public:
  static void Describe(ComponentKind& kind);

  Ref<TutorialSpawn> firstSpawn;

  void Start() override;
};

}  // namespace grombolt

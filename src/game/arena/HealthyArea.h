#pragma once

#include "platform/engine.h"

namespace grombolt {

class Collider;

// The healing zone around a co-op player's tank: the partner's tank inside it gets health back,
// a little at a time. The zone never heals the tank that carries it.
class HealthyArea : public Component {
 public:
  static void Describe(ComponentKind& kind);

  float giveDelay = 0.5f;
  int giveHealth = 30;
  bool readyGiveHealth = true;

  void TriggerStay(Collider& other) override;
  void Ready() { readyGiveHealth = true; }
};

}  // namespace grombolt

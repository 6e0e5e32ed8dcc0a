#pragma once

#include "platform/engine.h"
#include "platform/physics.h"

namespace grombolt {

// A trigger volume that removes whatever enters it: the edge of the world for anything that
// falls or flies out of the arena.
class DestroyCollider : public Component {
 public:
  void TriggerBegin(Collider& other) override;
};

}  // namespace grombolt

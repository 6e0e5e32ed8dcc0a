#pragma once

#include "platform/engine.h"

namespace grombolt {

// Drops a copy of `prefab` at a random spot every `interval` seconds; each lasts `lifetime` seconds.
class DemoSpawner : public Component {
 public:
  static void Describe(ComponentKind& kind);
  void Start() override;

  Template prefab;
  float interval = 0.5f;
  float lifetime = 1.2f;
  float radius = 5;
  int spawned = 0;

 private:
  void SpawnOne();
};

}  // namespace grombolt

/*
 * Spawns copies on a timer that each SpawnOne call sets again for the next, so the chain runs on
 * without a frame method.
 */
#include "demo/DemoSpawner.h"

#include "platform/schema.h"

namespace grombolt {

void DemoSpawner::Describe(ComponentKind& kind) {
  kind.Field("prefab", &DemoSpawner::prefab)
      .Field("interval", &DemoSpawner::interval)
      .Field("lifetime", &DemoSpawner::lifetime)
      .Field("radius", &DemoSpawner::radius);
}

void DemoSpawner::Start() { Schedule("SpawnOne", interval, [this] { SpawnOne(); }); }

void DemoSpawner::SpawnOne() {
  Random& random = world().random();
  // The spot lies in a square, not a circle: radius 5 allows -5 to 5 on both x and z.
  Vector3 spot{random.Range(-radius, radius), 0, random.Range(-radius, radius)};
  if (Object* copy = world().Spawn(prefab, spot, Quaternion::Euler(0, random.Range(0.0f, 360.0f), 0))) {
    ++spawned;
    world().Destroy(*copy, lifetime);
  }
  // Set again even when nothing was spawned, so one failure does not end the chain.
  Schedule("SpawnOne", interval, [this] { SpawnOne(); });
}

}  // namespace grombolt

#pragma once

#include "game/projectiles/BulletCurve.h"

namespace grombolt {

// An arcing shell that lays a mine where it comes down instead of exploding; the mine goes off by
// itself after `delayBoom` seconds unless something sets it off first.
class BulletCurveMine : public BulletCurve {
 public:
  static void Describe(ComponentKind& kind);

  Template minePrefab;
  float delayBoom = 5;

  void EndMoveToPosition() override;
};

}  // namespace grombolt

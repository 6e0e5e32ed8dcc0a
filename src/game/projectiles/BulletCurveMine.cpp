#include "game/projectiles/BulletCurveMine.h"

#include "game/projectiles/Mine.h"
#include "platform/schema.h"

namespace grombolt {

void BulletCurveMine::Describe(ComponentKind& kind) {
  BulletCurve::Describe(kind);
  kind.Field("minePrefab", &BulletCurveMine::minePrefab).Field("delayBoom", &BulletCurveMine::delayBoom);
}

void BulletCurveMine::EndMoveToPosition() {
  Object* mine = SpawnBelow(minePrefab);
  // Removed at the end of this frame; touches after this one are not its business.
  StopFlight();
  world().Destroy(object());
  if (Mine* fuse = mine ? mine->GetComponent<Mine>() : nullptr) fuse->StartTimerBoom(delayBoom);
}

}  // namespace grombolt

/*
 * Wears a tile down by bullet contacts and explosions alike, both ending in the same health count.
 * When that reaches zero the tile is removed and a short burst effect takes its place.
 */
#include "game/arena/TileDestroy.h"

#include "game/battle/GameManager.h"
#include "game/projectiles/BaseBullet.h"

namespace grombolt {

void TileDestroy::Start() { col = GetComponent<Collider>(); }

void TileDestroy::ContactBegin(const Contact& contact) {
  if (!contact.object || !contact.object->CompareTag("Bullet")) return;
  if (const auto* shot = contact.object->GetComponent<BaseBullet>()) SetDamageTile(shot->damage);
}

void TileDestroy::ExplosionDamage(int damage) { SetDamageTile(damage); }

void TileDestroy::SetDamageTile(int damage) {
  health -= damage;
  if (health <= 0) DestroyTile();
}

void TileDestroy::DestroyTile() {
  // Hits can still arrive with health at or below zero; the flag keeps them from causing a second
  // removal and burst.
  if (broken_) return;
  broken_ = true;
  if (col) col->SetEnabled(false);
  Transform* tile = transform().parent();
  // The parent goes when there is one, taking this object with it.
  world().Destroy(tile ? tile->object() : object());
  SpawnBurst();
}

void TileDestroy::SpawnBurst() const {
  const GameManager* battle = GameManager::instance.get();
  if (!battle || !battle->prefabEffectExplodeBox) return;
  Quaternion standing = Quaternion::Euler(kBurstTurnDegrees, 0, 0);
  if (Object* burst = world().Spawn(battle->prefabEffectExplodeBox, transform().position(), standing)) {
    world().Destroy(*burst, kBurstSeconds);
  }
}

}  // namespace grombolt

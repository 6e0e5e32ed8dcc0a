/*
 * Runs one base in a chain of enemy bases. Open schedules the first SpawnEnemy, and each
 * successful spawn schedules the next, so the chain carries itself until a call returns early.
 * TakeDamage ends the base when its health runs out and calls Open on the next one.
 */
#include "game/enemies/TutorialSpawn.h"

#include <algorithm>

#include "game/battle/GameManager.h"
#include "game/enemies/SpawnPoints.h"
#include "platform/schema.h"

namespace grombolt {

void TutorialSpawn::Describe(ComponentKind& kind) {
  BaseTank::Describe(kind);
  kind.Field("spawns", &TutorialSpawn::spawns)
      .Field("enemies", &TutorialSpawn::enemies)
      .Field("chances", &TutorialSpawn::chances)
      .Field("spawnDelays", &TutorialSpawn::spawnDelays)
      .Field("firstSpawnDelay", &TutorialSpawn::firstSpawnDelay)
      .Field("shieldObject", &TutorialSpawn::shieldObject)
      .Field("baseObject", &TutorialSpawn::baseObject)
      .Field("prefabSpawnFx", &TutorialSpawn::prefabSpawnFx)
      .Field("maxEnemies", &TutorialSpawn::maxEnemies)
      .Field("nextSpawn", &TutorialSpawn::nextSpawn)
      .Method("Open", &TutorialSpawn::Open);
}

void TutorialSpawn::Created() {
  spawnDelay = firstSpawnDelay;
  // A mismatch is only reported, and the base keeps working: SpawnEnemy checks its index against
  // spawnDelays and keeps the previous delay when there is no entry.
  if (chances.size() != enemies.size() || spawnDelays.size() != enemies.size()) {
    Log::Error("TutorialSpawn " + object().path() + ": \"chances\" and \"spawnDelays\" need one entry for each of the " +
               std::to_string(enemies.size()) + " \"enemies\"");
  }
}

void TutorialSpawn::Open() {
  ScheduleSpawn();
  if (shieldObject) shieldObject->SetActive(false);
  if (baseObject) baseObject->SetActive(true);
  SpawnPoints::SwitchOnAnimators(spawns);
}

void TutorialSpawn::ScheduleSpawn() {
  Schedule("SpawnEnemy", spawnDelay, [this] { SpawnEnemy(); });
}

void TutorialSpawn::SpawnEnemy() {
  // With maxEnemies at 10, the tenth spawn still schedules an eleventh call, which stops here. Any
  // early return ends the chain, since rescheduling is the last step.
  if (enemiesSpawned >= maxEnemies) return;
  int a = GetNumRandEnemy();
  if (a >= static_cast<int>(enemies.size())) return;
  // The delay belongs to the kind going out now and sets the wait after it. With a first delay of
  // 1 and spawnDelays of 3 and 5, a first enemy of kind 1 appears at 1 s and the next at 6 s.
  if (a < static_cast<int>(spawnDelays.size())) spawnDelay = spawnDelays[a];
  Transform* point = SpawnPoints::Choose(world(), spawns);
  if (!point) return;
  Vector3 p = point->position();
  if (Template kind = world().LoadResource(ResourceOf(enemies[a]))) world().Spawn(kind, p, Quaternion::identity());
  IncSpawnedEnemies(p);
  ScheduleSpawn();
}

// A negative result from the draw becomes kind 0; SpawnEnemy still has to check the upper bound,
// which also covers an empty enemies list.
int TutorialSpawn::GetNumRandEnemy() { return std::max(0, world().random().WeightedIndex(chances)); }

void TutorialSpawn::IncSpawnedEnemies(Vector3 p) {
  enemiesSpawned += 1;
  SpawnPoints::ShowSpawnFx(world(), prefabSpawnFx, p);
}

std::string TutorialSpawn::ResourceOf(const Template& enemy) {
  return enemy ? kEnemyResourceFolder + enemy.root()->name() : std::string();
}

void TutorialSpawn::TakeDamage(int damage, BaseBullet* bullet) {
  (void)bullet;
  // A base falls once: more shells landing in the frame it falls must not open the next base again.
  if (fallen_) return;
  // The base class gets no bullet, and it must run first because the fall is judged from
  // countHealth afterwards.
  BaseTank::TakeDamage(damage, nullptr);
  if (countHealth > 0) return;
  fallen_ = true;
  if (GameManager* manager = GameManager::instance.get()) SpawnPoints::BlowUp(world(), spawns, manager->prefabEffectDead);
  // The last base of a chain has no nextSpawn. The next one opens even when there is no
  // GameManager to supply the explosion effect.
  if (nextSpawn) nextSpawn->Open();
}

}  // namespace grombolt

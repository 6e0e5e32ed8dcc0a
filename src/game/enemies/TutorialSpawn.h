#pragma once

#include <string>
#include <vector>

#include "game/battle/BaseTank.h"

namespace grombolt {

// An enemy base of the tutorials: a tank-like body, counted among the battle's enemies, that once
// opened sends out enemies from its spawn points at intervals, a kind at a time chosen by weight,
// until it has sent its most or falls; when it falls its spawn points go up in smoke and the next
// base of the chain opens.
class TutorialSpawn : public BaseTank {
 public:
  // The enemy kinds are made anew from this folder of the game's resources, by their names.
  static constexpr const char* kEnemyResourceFolder = "Enemies/";

  static void Describe(ComponentKind& kind);

  std::vector<Ref<Object>> spawns;
  std::vector<Template> enemies;
  std::vector<int> chances;
  std::vector<float> spawnDelays;
  float firstSpawnDelay = 1;
  Ref<Object> shieldObject;
  Ref<Object> baseObject;
  Template prefabSpawnFx;
  int maxEnemies = 10;
  Ref<TutorialSpawn> nextSpawn;
  int enemiesSpawned = 0;
  float spawnDelay = 1;

  void Created() override;
  void Open();
  void SpawnEnemy();
  int GetNumRandEnemy();
  void IncSpawnedEnemies(Vector3 p);
  void TakeDamage(int damage, BaseBullet* bullet) override;

  // The resource an enemy kind is made from: its name in kEnemyResourceFolder.
  static std::string ResourceOf(const Template& enemy);

 private:
  void ScheduleSpawn();

  bool fallen_ = false;
};

}  // namespace grombolt

#pragma once

#include <string>
#include <vector>

#include "game/battle/BaseTank.h"
#include "platform/room.h"

namespace grombolt {

// A wave spawner of a co-op arena: a building, counted among the battle's enemies, that once
// opened releases up to `maxEnemies` enemies one by one at its spawn points, a kind at a time
// chosen by weight. The room's master owns it: only the master's copy creates the enemies and
// the health it drops, and only hits on the master's copy count; a new master picks an open
// wave up where it stood. Destroying it opens `nextSpawn`, the next spawner of the arena's chain.
class SpawnCoop : public BaseTank, public room::RoomCallbacks {
 public:
  static constexpr const char* kSpawnEnemy = "SpawnEnemy";
  // The health pickups a fallen spawner drops: one to kMostDrops, in a row along Z.
  static constexpr int kMostDrops = 3;
  static constexpr float kDropHeight = 1;
  static constexpr float kDropSpacing = 3;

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
  Ref<SpawnCoop> nextSpawn;
  Ref<room::NetworkView> view;
  int enemiesSpawned = 0;
  float spawnDelay = 1;

  void Created() override;
  void Destroyed() override;

  void Open();
  void SpawnEnemy();
  int GetNumRandEnemy();
  void IncSpawnedEnemies(Vector3 position);
  void TakeDamage(int damage, BaseBullet* bullet) override;
  bool Shielded() const override { return shieldObject && shieldObject->activeSelf(); }
  void NeedDamage(int damage);

  void OnMasterClientSwitched(const room::Player& newMaster) override;
  void OnPlayerLeftRoom(const room::Player& player) override;

  // Where the i-th of a fallen spawner's health pickups lies: z + 3, z, z − 3 from the spawner.
  static Vector3 DropPosition(Vector3 spawner, int i);

 private:
  bool IsMine() const { return view && view->IsMine(); }
  void ScheduleSpawn();
  // An open spawner still standing goes on spawning once it is this client's.
  void ResumeIfMine();
  void CreateEnemy(const Template& kind, Vector3 position);
  void DropHealth();
  void Fall();

  room::RoomService::Listening listening_;
  bool fallen_ = false;
};

}  // namespace grombolt

#include "game/coop/SpawnCoop.h"

#include <charconv>
#include <string>

#include "game/battle/GameManager.h"
#include "game/coop/CoopContract.h"
#include "game/enemies/SpawnPoints.h"
#include "platform/roomschema.h"
#include "platform/schema.h"

namespace grombolt {
namespace {

// A number as the log has always shown it: as short as it reads back, "4" rather than "4.000000".
std::string Text(float number) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, number);
  return error == std::errc() ? std::string(text, end) : std::string();
}

}  // namespace

void SpawnCoop::Describe(ComponentKind& kind) {
  BaseTank::Describe(kind);
  kind.Field("spawns", &SpawnCoop::spawns)
      .Field("enemies", &SpawnCoop::enemies)
      .Field("chances", &SpawnCoop::chances)
      .Field("spawnDelays", &SpawnCoop::spawnDelays)
      .Field("firstSpawnDelay", &SpawnCoop::firstSpawnDelay)
      .Field("shieldObject", &SpawnCoop::shieldObject)
      .Field("baseObject", &SpawnCoop::baseObject)
      .Field("prefabSpawnFx", &SpawnCoop::prefabSpawnFx)
      .Field("maxEnemies", &SpawnCoop::maxEnemies)
      .Field("nextSpawn", &SpawnCoop::nextSpawn)
      .Method("Open", &SpawnCoop::Open);
  room::RemoteCallable(kind, std::string(coop::call::kIncSpawnedEnemies), &SpawnCoop::IncSpawnedEnemies);
  room::RemoteCallable(kind, std::string(coop::call::kNeedDamage), &SpawnCoop::NeedDamage);
}

// Every spawner hears of a change of master, open or not: an open one resumes under the new one.
void SpawnCoop::Created() {
  view = GetComponent<room::NetworkView>();
  spawnDelay = firstSpawnDelay;
  if (!view) Log::Error("SpawnCoop " + object().path() + " has no NetworkView: it never spawns");
  if (chances.size() != enemies.size() || spawnDelays.size() != enemies.size()) {
    Log::Error("SpawnCoop " + object().path() + ": \"chances\" and \"spawnDelays\" need one entry for each of the " +
               std::to_string(enemies.size()) + " \"enemies\"");
  }
  if (room::RoomService* service = room::RoomService::Of(world())) listening_ = service->Listen(*this);
}

void SpawnCoop::Destroyed() { listening_.Reset(); }

void SpawnCoop::Open() {
  if (IsMine()) ScheduleSpawn();
  if (shieldObject) shieldObject->SetActive(false);
  if (baseObject) baseObject->SetActive(true);
  SpawnPoints::SwitchOnAnimators(spawns);
}

void SpawnCoop::ScheduleSpawn() {
  Schedule(kSpawnEnemy, spawnDelay, [this] { SpawnEnemy(); });
  Log::Info(object().name() + " is spawn over |" + Text(spawnDelay) + "| time; Now: " + Text(time().time()));
}

// A call left pending when the master role moved away ends here: the new master keeps the wave.
void SpawnCoop::SpawnEnemy() {
  if (!IsMine() || enemiesSpawned >= maxEnemies) return;
  const int kind = GetNumRandEnemy();
  if (kind >= static_cast<int>(enemies.size())) return;
  if (kind < static_cast<int>(spawnDelays.size())) spawnDelay = spawnDelays[static_cast<std::size_t>(kind)];
  Transform* point = SpawnPoints::Choose(world(), spawns);
  if (!point) return;
  const Vector3 position = point->position();
  CreateEnemy(enemies[static_cast<std::size_t>(kind)], position);
  view->RPC(coop::call::kIncSpawnedEnemies, {position});
  ScheduleSpawn();
}

// The kind's template path is its name for the room; a kind the room cannot make is logged there
// and the wave goes on. Enemies stand upright: a zero quaternion, taken as it is, would fold every
// part of the tank onto its centre.
void SpawnCoop::CreateEnemy(const Template& kind, Vector3 position) {
  if (room::RoomService* service = room::RoomService::Of(world())) {
    service->InstantiateSceneObject(kind.path(), position, Quaternion::identity());
  }
}

int SpawnCoop::GetNumRandEnemy() { return std::max(0, world().random().WeightedIndex(chances)); }

void SpawnCoop::IncSpawnedEnemies(Vector3 position) {
  enemiesSpawned += 1;
  Log::Info(object().name() + ": enemy " + std::to_string(enemiesSpawned) + " of " + std::to_string(maxEnemies) + " is out");
  SpawnPoints::ShowSpawnFx(world(), prefabSpawnFx, position);
}

void SpawnCoop::TakeDamage(int damage, BaseBullet* bullet) {
  (void)bullet;
  if (!IsMine() || Shielded() || countHealth <= 0) return;
  view->RPC(coop::call::kNeedDamage, {damage});
}

// A spawner falls once: a second call arriving in the frame it falls (one the old master sent just
// before it left) must not drop health again nor open the next spawner twice.
void SpawnCoop::NeedDamage(int damage) {
  if (fallen_) return;
  BaseTank::TakeDamage(damage, nullptr);
  if (countHealth > 0) return;
  fallen_ = true;
  Fall();
}

void SpawnCoop::Fall() {
  if (IsMine()) DropHealth();
  if (GameManager* manager = GameManager::instance.get()) SpawnPoints::BlowUp(world(), spawns, manager->prefabEffectDead);
  if (nextSpawn) nextSpawn->Open();
}

void SpawnCoop::DropHealth() {
  room::RoomService* service = room::RoomService::Of(world());
  if (!service) return;
  const int count = world().random().Range(1, kMostDrops + 1);
  for (int i = 0; i < count; ++i) {
    service->InstantiateSceneObject(std::string(coop::templates::kHealthy), DropPosition(transform().position(), i),
                                    Quaternion::identity());
  }
}

Vector3 SpawnCoop::DropPosition(Vector3 spawner, int i) {
  return {spawner.x, kDropHeight, spawner.z - (kDropSpacing * static_cast<float>(i) - kDropSpacing)};
}

// The old master's pending spawn died with its client; the new one picks the wave up after the
// delay this copy last knew. The room names the new master before it hands over what the old one
// held, so the spawner may become this client's only when the old master is gone from the room.
void SpawnCoop::OnMasterClientSwitched(const room::Player& newMaster) {
  (void)newMaster;
  Log::Info("new Master");
  ResumeIfMine();
}

void SpawnCoop::OnPlayerLeftRoom(const room::Player& player) {
  (void)player;
  ResumeIfMine();
}

// A spawn still pending here is not doubled.
void SpawnCoop::ResumeIfMine() {
  if (!IsMine() || !baseObject || !baseObject->activeSelf() || fallen_ || IsScheduled(kSpawnEnemy)) return;
  Log::Info(object().name() + " resumes its wave under this client at " + std::to_string(enemiesSpawned) + " of " +
            std::to_string(maxEnemies) + " enemies");
  ScheduleSpawn();
}

}  // namespace grombolt

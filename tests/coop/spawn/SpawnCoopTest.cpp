/*
 * Checks the enemy spawners of a co-op battle: when a wave starts and stops, which hits count,
 * what a fall leaves behind and how a chain of spawners goes on. A real battle world runs against
 * a room that answers at once and records what was made and called, so most results can be read
 * without waiting. The room's player number decides whether this client acts as master, the one
 * that spawns, counts damage and drops health, or as a copy that follows delivered calls. That
 * number has to be set before the spawners are made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "SpawnRooms.h"
#include "engine/Log.h"
#include "game/battle/GameManager.h"
#include "game/coop/CoopContract.h"
#include "game/coop/SpawnCoop.h"
#include "platform/render.h"

namespace grombolt::test {
namespace {

// The explosion prefab named here ends in TankDestroy, the object name by which the blasts of a
// fallen spawner are counted later.
constexpr const char* kManager = R"({"name": "GameManager", "components": [{"kind": "GameManager",
    "prefabEffectDead": {"resource": "Prefabs/Explosions/TankDestroy"}}]})";
constexpr const char* kEnemy = "Enemies/EnemyTank";
// A single kind with the whole weight, so no wave test depends on the draw.
constexpr const char* kOneKind = R"("enemies": [{"template": "Enemies/EnemyTank"}], "chances": [1])";
constexpr int kSpawnerHealth = 40;

// The arena's spawner building at `at`, with what a level sets on it.
std::string SpawnerJson(const std::string& name, Vector3 at, const std::string& fields) {
  // The extra fields follow countHealth inside the same SpawnCoop object, so they must be a
  // comma-separated list without braces and must not be empty.
  return R"({"name": ")" + name + R"(", "template": "Coop/SpawnCoop", "position": [)" + std::to_string(at.x) + ", " +
         std::to_string(at.y) + ", " + std::to_string(at.z) + R"(], "override": {"SpawnCoop": {"countHealth": )" +
         std::to_string(kSpawnerHealth) + ", " + fields + "}}}";
}

// The reference goes by object name. A chain is passed to one Make call, so a spawner can name one
// that stands later in the same list.
std::string Next(const std::string& name) { return R"("nextSpawn": {"object": ")" + name + R"(", "component": "SpawnCoop"})"; }

// A battle on the game's content with a room of two that answers at once; this client is the
// master unless the test says otherwise before making the spawners.
class SpawnBattle {
 public:
  SpawnBattle() : rooms(&battle.world->AddSystem(std::make_unique<SpawnRooms>(*battle.world))) {}

  void Make(const std::string& spawners) {
    // The manager is read ahead of the spawners in the same list, and the step after it lets them
    // start before a test opens or hits one.
    battle.Read(std::string("[") + kManager + ", " + spawners + "]");
    battle.Step();
  }
  SpawnCoop& Spawner(const std::string& name) const { return battle.Get<SpawnCoop>(name); }
  bool Shielded(const std::string& name) const { return Spawner(name).shieldObject->activeSelf(); }
  float Now() const { return battle.world->time().time(); }
  // Delivers the master's "NeedDamage" or "IncSpawnedEnemies" to this client's copy.
  void FromMaster(const std::string& name, std::string_view method, const room::Arguments& arguments) const {
    SpawnRooms::Deliver(*Spawner(name).view, method, arguments);
  }
  std::vector<Vector3> Drops() const {
    std::vector<Vector3> drops;
    for (const SpawnRooms::Made& made : rooms->made) {
      // Enemies are recorded in the same list, so health is picked out by its template. The order
      // of making is kept, which the test of the drop rows relies on.
      if (made.templateName == coop::templates::kHealthy) drops.push_back(made.position);
    }
    return drops;
  }

  // Has to be declared before rooms: members are built in this order, and the constructor adds the
  // room system to this world. The world owns that system, so the pointer below is not to be
  // deleted.
  BattleWorld battle;
  SpawnRooms* rooms;
};

class SpawnCoopTest : public ::testing::Test {
 protected:
  // Declared before the battle so that it is already capturing while the world is built, and until
  // after the world is gone.
  LogCapture log;
  SpawnBattle arena;
};

TEST_F(SpawnCoopTest, TheFirstEnemyComesAfterTheFirstDelayAndTheWaveStopsAtItsMostAliveOrNot) {
  arena.Make(SpawnerJson("Spawner", {0, 0, 0}, std::string(kOneKind) + R"(, "spawnDelays": [0.5], "maxEnemies": 10, "firstSpawnDelay": 1)"));
  arena.battle.StepSeconds(3);
  EXPECT_TRUE(arena.rooms->made.empty()) << "a closed spawner releases nothing";

  SpawnCoop& spawner = arena.Spawner("Spawner");
  spawner.Open();
  const float opened = arena.Now();
  EXPECT_FALSE(arena.Shielded("Spawner"));
  EXPECT_TRUE(spawner.baseObject->activeSelf());
  // The step in Make and the three seconds of waiting put the clock at 3.02.
  EXPECT_TRUE(log.Contains("Spawner is spawn over |1| time; Now: 3.02"));
  ASSERT_TRUE(arena.battle.StepUntil([&] { return !arena.rooms->made.empty(); }, 2));
  EXPECT_NEAR(arena.Now() - opened, 1, HeadlessWorld::kFrame);
  EXPECT_TRUE(log.Contains("Spawner is spawn over |0.5| time")) << "the next waits the delay of the kind just spawned";

  // The first falls at once: the wave counts what it released, not what still lives.
  arena.battle.Step();
  for (Object* enemy : arena.battle.world->FindAllWithTag("Enemy")) {
    // The name is checked as well as the tag, so that nothing else tagged as an enemy is destroyed
    // with it.
    if (enemy->name() == "EnemyTank") arena.battle.world->Destroy(*enemy);
  }
  // The nine enemies still to come need 9 * 0.5 = 4.5 s. Ten seconds leaves ample time for an
  // eleventh to show if the wave did not stop.
  arena.battle.StepSeconds(10);
  EXPECT_EQ(arena.rooms->MadeOf(kEnemy), 10);
  EXPECT_EQ(spawner.enemiesSpawned, 10);
  EXPECT_FALSE(spawner.IsScheduled(SpawnCoop::kSpawnEnemy));

  std::vector<Vector3> points;
  for (const Ref<Object>& point : spawner.spawns) points.push_back(point->transform().position());
  for (const SpawnRooms::Made& made : arena.rooms->made) {
    EXPECT_NE(std::find(points.begin(), points.end(), made.position), points.end()) << "made at a spawn point";
    // The product of a quaternion with itself is its squared length: 1 for a rotation, 0 for one
    // that is all zeros.
    EXPECT_NEAR(Quaternion::Dot(made.rotation, made.rotation), 1, 1e-5f) << "made upright, with a rotation that is one";
  }
}

TEST_F(SpawnCoopTest, OnlyAHitOnTheOpenSpawnerOfTheMastersCopyCounts) {
  const struct {
    const char* name;
    bool open;
    int you;
    int health;
  } cases[] = {
      {"closed, on the master", false, 1, kSpawnerHealth},
      {"open, on the other client", true, 2, kSpawnerHealth},
      {"open, on the master", true, 1, kSpawnerHealth - 3},
  };
  for (const auto& c : cases) {
    // A new battle for each case, because the player number must be in place before the spawner is
    // made and an earlier hit would change the health.
    SpawnBattle battle;
    battle.rooms->you = c.you;
    battle.Make(SpawnerJson("Spawner", {0, 0, 0}, std::string(kOneKind) + R"(, "spawnDelays": [1])"));
    SpawnCoop& spawner = battle.Spawner("Spawner");
    if (c.open) spawner.Open();
    spawner.TakeDamage(3, nullptr);
    EXPECT_EQ(spawner.countHealth, c.health) << c.name;
    // A hit that counts makes one call to the room, and a refused one makes none, so nothing
    // reaches the other client either.
    EXPECT_EQ(battle.rooms->calls.size(), c.health == kSpawnerHealth ? 0u : 1u) << c.name;
  }

  // The other client's copy follows the master's word.
  SpawnBattle other;
  other.rooms->you = 2;
  other.Make(SpawnerJson("Spawner", {0, 0, 0}, std::string(kOneKind) + R"(, "spawnDelays": [1])"));
  // This copy was never opened and is not the master's, yet it takes the 5. A hit is judged where
  // it lands, and a delivered call is simply applied: 40 - 5 = 35.
  other.FromMaster("Spawner", coop::call::kNeedDamage, {5});
  EXPECT_EQ(other.Spawner("Spawner").countHealth, kSpawnerHealth - 5);
}

TEST_F(SpawnCoopTest, AFallenSpawnerDropsOneToThreeHealthAtZPlusThreeThenZThenZMinusThree) {
  const Vector3 at{4, 0, -6};
  // The rows share the spawner's x and stand at height 1, with z at -6 + 3, -6 and -6 - 3. Two
  // drops must fill the first two rows, never the first and the last.
  const std::vector<Vector3> rows = {{4, 1, -3}, {4, 1, -6}, {4, 1, -9}};
  std::set<std::size_t> counts;
  // The number of drops is random, so the fall is repeated. If the three counts are equally
  // likely, the chance that 20 falls miss one of them is about 1 in 1000.
  for (int i = 0; i < 20; ++i) {
    // Clears what earlier rounds made, so the drops read below belong to this spawner alone.
    arena.rooms->made.clear();
    const std::string name = "Spawner" + std::to_string(i);
    arena.Make(SpawnerJson(name, at, std::string(kOneKind) + R"(, "spawnDelays": [1])"));
    arena.Spawner(name).Open();
    arena.Spawner(name).TakeDamage(kSpawnerHealth, nullptr);
    // Read without a step in between: the drop happens within the fatal hit itself.
    const std::vector<Vector3> drops = arena.Drops();
    ASSERT_GE(drops.size(), 1u) << name;
    ASSERT_LE(drops.size(), 3u) << name;
    EXPECT_EQ(drops, std::vector<Vector3>(rows.begin(), rows.begin() + static_cast<long>(drops.size()))) << name;
    counts.insert(drops.size());
  }
  EXPECT_EQ(counts, (std::set<std::size_t>{1, 2, 3})) << "each count comes up";
}

// The master decides the fall and drops the health; on every client the points go up in smoke
// and the next spawner opens, once, whatever else arrives in that frame.
TEST_F(SpawnCoopTest, AFallenSpawnerBlowsUpItsPointsAndOpensTheNextOnceOnEveryClient) {
  for (int you : {1, 2}) {
    SpawnBattle battle;
    battle.rooms->you = you;
    const std::string fields = std::string(kOneKind) + R"(, "spawnDelays": [5], "firstSpawnDelay": 1)";
    battle.Make(SpawnerJson("First", {0, 0, -10}, fields + ", " + Next("Second")) + ", " + SpawnerJson("Second", {0, 0, 10}, fields));
    SpawnCoop& first = battle.Spawner("First");
    first.Open();
    // Both hits arrive in one frame and either would be fatal alone. The second reaches a spawner
    // that has already fallen but is still there, and must not drop health or open the next one
    // again.
    for (int hit = 0; hit < 2; ++hit) SpawnRooms::Deliver(*first.view, coop::call::kNeedDamage, {kSpawnerHealth});
    const std::size_t drops = battle.Drops().size();
    EXPECT_EQ(drops > 0, you == 1) << "player " << you << ": only the master drops health";
    EXPECT_LE(drops, 3u) << "player " << you << ": one fall, one drop";
    EXPECT_FALSE(battle.Shielded("Second")) << "player " << you;

    battle.battle.Step();
    EXPECT_EQ(battle.battle.world->Find("First"), nullptr) << "player " << you;
    int blasts = 0;
    for (const ParticleSystem* effect : battle.battle.world->FindAll<ParticleSystem>()) {
      // The comparison adds 1 for each match. The height is part of it, so an explosion of the
      // same name anywhere but at height 1 is not counted.
      blasts += effect->object().name() == "TankDestroy" && effect->transform().position().y == 1;
    }
    EXPECT_EQ(blasts, 4) << "player " << you << ": one at each spawn point, at height 1";

    battle.battle.StepSeconds(1.5f);
    // The second spawner releases its first enemy after 1 s and the next one 5 s later, so 1.5 s
    // holds exactly one. A second opening could show as a second enemy.
    EXPECT_EQ(battle.rooms->MadeOf(kEnemy), you == 1 ? 1 : 0) << "player " << you << ": the next opened once, on the master";
  }
}

TEST_F(SpawnCoopTest, ANewMasterGoesOnWithAnOpenWaveAndClosedSpawnersStayClosed) {
  arena.rooms->you = 2;
  const std::string fields = std::string(kOneKind) + R"(, "spawnDelays": [0.5], "maxEnemies": 5, "firstSpawnDelay": 1.5)";
  arena.Make(SpawnerJson("First", {0, 0, -10}, fields + ", " + Next("Second")) + ", " + SpawnerJson("Second", {0, 0, 10}, fields));
  arena.Spawner("First").Open();
  // These calls tell the copy of three enemies the master has released. They raise its count
  // without making anything here.
  for (int i = 0; i < 3; ++i) arena.FromMaster("First", coop::call::kIncSpawnedEnemies, {Vector3{0, 0, -14.6f}});
  arena.battle.StepSeconds(4);
  EXPECT_TRUE(arena.rooms->made.empty()) << "the master spawns, not this client";

  // From here on this client is the master and must take up the spawning itself.
  arena.rooms->MasterLeaves(2);
  const float switched = arena.Now();
  EXPECT_TRUE(log.Contains("new Master"));
  ASSERT_TRUE(arena.battle.StepUntil([&] { return !arena.rooms->made.empty(); }, 3));
  // The new master waits the first delay, 1.5 s, and not the 0.5 s between enemies.
  EXPECT_NEAR(arena.Now() - switched, 1.5f, HeadlessWorld::kFrame) << "after the delay this copy knew";
  arena.battle.StepSeconds(10);
  // Of the most allowed, 5, three were already counted, which leaves 2. Starting the count again
  // would give 5.
  EXPECT_EQ(arena.rooms->MadeOf(kEnemy), 2) << "the wave's count went on from the master's three";
  // The first spawner stands at z -10 and the second at z 10, so the sign of z tells whose point
  // was used.
  for (const SpawnRooms::Made& made : arena.rooms->made) EXPECT_LT(made.position.z, 0) << "all from the open spawner";
  EXPECT_TRUE(arena.Shielded("Second"));
}

TEST_F(SpawnCoopTest, TheLastSpawnerFallingWithItsEnemiesAliveDoesNotWinTheirLastDeathDoes) {
  arena.Make(SpawnerJson("Spawner", {0, 0, 0}, std::string(kOneKind) + R"(, "spawnDelays": [1], "maxEnemies": 1)"));
  arena.Spawner("Spawner").Open();
  arena.battle.StepSeconds(1.5f);
  ASSERT_EQ(arena.rooms->MadeOf(kEnemy), 1);
  GameManager& manager = arena.battle.Get<GameManager>("GameManager");
  ASSERT_EQ(manager.enemies.size(), 2u) << "the spawner and its enemy count";

  arena.Spawner("Spawner").TakeDamage(kSpawnerHealth, nullptr);
  arena.battle.Step();
  // The fall takes the spawner off the manager's list, but the entry for its living enemies stays
  // and holds back the win.
  EXPECT_EQ(manager.enemies.size(), 1u);
  EXPECT_FALSE(manager.IsScheduled("EndShowWin"));

  Object* enemy = arena.battle.world->FindAllWithTag("Enemy").front();
  enemy->GetComponent<BaseTank>()->TakeDamage(100, nullptr);
  // Checked without a step: the last death schedules the win within the same call.
  EXPECT_TRUE(manager.IsScheduled("EndShowWin"));
}

TEST_F(SpawnCoopTest, TheKindIsChosenByWeightAndTheFirstWhenNoneWeighs) {
  const struct {
    std::vector<int> chances;
    std::vector<int> expected;  // times each kind is chosen in 400
  } cases[] = {
      {{0, 0}, {400, 0}},
      {{}, {400}},
      {{0, 3}, {0, 400}},
      {{2, 1, 1}, {200, 100, 100}},
  };
  arena.Make(SpawnerJson("Spawner", {0, 0, 0}, std::string(kOneKind) + R"(, "spawnDelays": [1])"));
  // The spawner keeps its single enemy kind while the weights below list up to three. This works
  // because just the index is drawn here and nothing is spawned from it.
  SpawnCoop& spawner = arena.Spawner("Spawner");
  for (const auto& c : cases) {
    spawner.chances = c.chances;
    // An empty weight list still yields index 0, so there must be at least one counter to add to.
    std::vector<int> chosen(std::max<std::size_t>(c.chances.size(), 1), 0);
    for (int i = 0; i < 400; ++i) chosen[static_cast<std::size_t>(spawner.GetNumRandEnemy())] += 1;
    // For weights 2, 1, 1 the first kind is expected 400 * 2 / 4 = 200 times, with a standard
    // deviation of 10. A margin of 40 is four times that, so chance alone will hardly fail the
    // test.
    for (std::size_t k = 0; k < chosen.size(); ++k) EXPECT_NEAR(chosen[k], c.expected[k], 40) << "kind " << k;
  }
}

}  // namespace
}  // namespace grombolt::test

#include "CoopWorlds.h"
#include "engine/Log.h"
#include "game/coop/SpawnCoop.h"

namespace grombolt::test {
namespace {

// Two copies of the game in a room of the test's server, on an arena of two chained spawners whose
// enemies the room cannot make (their template has no network view): the waves are counted all
// the same, which is what both clients share of them.
class SpawnTwoClientsTest : public CoopWorldsTest {
 protected:
  void SetUp() override {
    CoopWorldsTest::SetUp();
    MeetInArena(master, joiner);
  }

  static SpawnCoop& Spawner(const CoopPeer& peer, const std::string& name) { return peer.Get<SpawnCoop>(name); }

  CoopPeer* master = nullptr;
  CoopPeer* joiner = nullptr;
};

TEST_F(SpawnTwoClientsTest, TheMastersWaveIsCountedOnBothAndOnlyItsHitsCount) {
  SpawnCoop& mastersCopy = Spawner(*master, "First");
  SpawnCoop& joinersCopy = Spawner(*joiner, "First");
  ASSERT_TRUE(StepUntil([&] { return joinersCopy.enemiesSpawned >= 2; }));
  EXPECT_FALSE(joinersCopy.shieldObject->activeSelf()) << "\"Go\" opened the first spawner on both";
  EXPECT_TRUE(Spawner(*joiner, "Second").shieldObject->activeSelf());

  joinersCopy.TakeDamage(5, nullptr);
  StepFrames(30);
  EXPECT_EQ(joinersCopy.countHealth, 40) << "the joiner's hit is nobody's word";
  EXPECT_EQ(mastersCopy.countHealth, 40);

  mastersCopy.TakeDamage(5, nullptr);
  EXPECT_EQ(mastersCopy.countHealth, 35);
  ASSERT_TRUE(StepUntil([&] { return joinersCopy.countHealth == 35; }));
}

TEST_F(SpawnTwoClientsTest, WhenTheMasterLeavesMidWaveTheOtherFinishesItAndClosedSpawnersStayClosed) {
  SpawnCoop& joinersCopy = Spawner(*joiner, "First");
  ASSERT_TRUE(StepUntil([&] { return joinersCopy.enemiesSpawned >= 2; }));
  LogCapture log;
  master->service->Disconnect();
  ASSERT_TRUE(StepUntil([&] { return joiner->service->isMasterClient(); }));
  EXPECT_TRUE(log.Contains("new Master"));
  EXPECT_LT(joinersCopy.enemiesSpawned, joinersCopy.maxEnemies) << "mid-wave";

  ASSERT_TRUE(StepUntil([&] { return joinersCopy.enemiesSpawned == joinersCopy.maxEnemies; }));
  EXPECT_TRUE(log.Contains("First is spawn over |0.5| time")) << "the wave goes on here";
  StepFrames(100);
  EXPECT_EQ(joinersCopy.enemiesSpawned, joinersCopy.maxEnemies);
  EXPECT_TRUE(Spawner(*joiner, "Second").shieldObject->activeSelf());
  EXPECT_FALSE(Spawner(*joiner, "Second").IsScheduled(SpawnCoop::kSpawnEnemy));
}

}  // namespace
}  // namespace grombolt::test

#include <vector>

#include "CoopWorlds.h"
#include "game/arena/HealthyArea.h"

namespace grombolt::test {
namespace {

// Two player tanks in one world out of any room, where every tank is this client's own.
class HealthyAreaTest : public CoopWorldsTest {
 protected:
  void SetUp() override {
    CoopWorldsTest::SetUp();
    peer = &AddPeer();
    peer->Read(R"([{"name": "A", "template": "Tanks/HeroCoop", "position": [0, 0, 0]},
                  {"name": "B", "template": "Tanks/HeroCoop", "position": [0, 0, 3]}])");
    peer->Step();
    for (const char* name : {"A", "B"}) {
      HeroCoop& tank = peer->Get<HeroCoop>(name);
      tank.CancelScheduled("CheckBotGame");  // no room: the bot would take one of them over
      tank.SetMaxCountHealth(200);
      tank.countHealth = 200;
      HealthyArea& zone = peer->Get<HealthyArea>(std::string(name) + "/HealthyArea");
      zone.giveHealth = 30;
      zone.giveDelay = 0.5f;
    }
  }
  HeroCoop& Tank(const char* name) const { return peer->Get<HeroCoop>(name); }

  // The health of `tank` at every change over `seconds`, with the game time of the change.
  std::vector<std::pair<float, int>> HealsOver(const HeroCoop& tank, float seconds) {
    std::vector<std::pair<float, int>> changes;
    int last = tank.countHealth;
    for (int i = 0; i < static_cast<int>(seconds / HeadlessWorld::kFrame); ++i) {
      peer->Step();
      if (tank.countHealth != last) changes.emplace_back(peer->world->time().time(), last = tank.countHealth);
    }
    return changes;
  }

  CoopPeer* peer = nullptr;
};

TEST_F(HealthyAreaTest, ThePartnerInsideGetsAtMostGiveHealthEveryGiveDelayUpToFull) {
  Tank("B").countHealth = 100;
  const auto changes = HealsOver(Tank("B"), 3);
  std::vector<int> healths;
  for (const auto& change : changes) healths.push_back(change.second);
  EXPECT_EQ(healths, (std::vector<int>{130, 160, 190, 200}));
  for (std::size_t i = 1; i < changes.size(); ++i) {
    EXPECT_GE(changes[i].first - changes[i - 1].first, 0.5f - 1e-3f) << "heal " << i;
    EXPECT_LE(changes[i].first - changes[i - 1].first, 0.5f + 2 * HeadlessWorld::kFrame) << "heal " << i;
  }
}

TEST_F(HealthyAreaTest, AZoneNeverHealsItsOwnTank) {
  Tank("B").transform().SetPosition({0, 0, 30});  // out of each other's zone
  Tank("A").countHealth = 50;
  EXPECT_TRUE(HealsOver(Tank("A"), 2).empty());
  EXPECT_EQ(Tank("A").countHealth, 50);
}

TEST_F(HealthyAreaTest, ATankAtFullHealthGetsNothingAndTheZoneStaysReady) {
  peer->Step(10);
  EXPECT_EQ(Tank("B").countHealth, 200);
  EXPECT_TRUE(peer->Get<HealthyArea>("A/HealthyArea").readyGiveHealth);
  Tank("B").countHealth = 199;
  peer->Step(2);
  EXPECT_EQ(Tank("B").countHealth, 200) << "a ready zone heals at once";
}

}  // namespace
}  // namespace grombolt::test

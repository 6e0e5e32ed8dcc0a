/*
 * Plays the start and the end of a co-op battle through a room server, with two game copies, one
 * copy alone, or a joiner whose master is a raw client the test speaks for. A joiner's world
 * stands still until Go releases it, and the raw-master tests use that gap: JoinerOfRawMaster
 * stops before Go, and HandOutAndGo ends the wait. Results are read from the tanks, the time scale
 * and the static menu panel.
 */
#include "CoopWorlds.h"
#include "engine/Log.h"
#include "game/battle/GameManager.h"
#include "game/coop/BotTank.h"
#include "game/frontend/MainMenu.h"
#include "media/render/MeshRenderer.h"

namespace grombolt::test {
namespace {

class ExchangerTest : public CoopWorldsTest {};

// Which tank a client drives shows as the marker under it; the other wears the partner's texture.
void ExpectDrives(const CoopPeer& peer, int own) {
  const HeroCoop& mine = peer.hero(own);
  const HeroCoop& partner = peer.hero(1 - own);
  EXPECT_TRUE(mine.view->IsMine());
  EXPECT_FALSE(partner.view->IsMine());
  EXPECT_TRUE(mine.shining->activeSelf());
  EXPECT_FALSE(partner.shining->activeSelf());
  EXPECT_EQ(partner.meshRenderer->drawnMaterial().texture, partner.otherPlayerTexture);
  EXPECT_NE(mine.meshRenderer->drawnMaterial().texture, mine.otherPlayerTexture);
}

TEST_F(ExchangerTest, MasterStartsAtOnceAndHandsTheTanksToPlayersOneAndTwo) {
  CoopPeer& master = AddPeer();
  CoopPeer& joiner = AddPeer();
  Connect(master);
  master.service->CreateRoom(coop::kPlayersPerRoom);
  ASSERT_TRUE(StepUntil([&] { return master.service->inRoom(); }));
  Connect(joiner);
  joiner.service->JoinRandomRoom();
  ASSERT_TRUE(StepUntil([&] { return master.service->playerCount() == 2; }));

  master.service->LoadLevel(kArena);
  ASSERT_TRUE(StepUntil([&] { return master.exchanger() != nullptr; }));
  // Checked with no further step once the exchanger appears, so a master that waited for its own
  // Go to come back from the server would fail here.
  EXPECT_TRUE(master.started()) << "the master's own Go runs inside its start";
  EXPECT_EQ(master.world->time().timeScale(), 1);
  ASSERT_TRUE(StepUntil([&] { return joiner.started(); }));

  for (const CoopPeer* peer : {&master, &joiner}) {
    EXPECT_EQ(peer->hero(0).view->ownerNumber(), coop::kFirstHeroPlayer);
    EXPECT_EQ(peer->hero(1).view->ownerNumber(), coop::kSecondHeroPlayer);
  }
  ExpectDrives(master, 0);
  ExpectDrives(joiner, 1);

  // A full room keeps both tanks in the players' hands past the bot check.
  StepFrames(75);
  // 75 frames at 50 a second are 1.5 seconds, half a second past the check.
  for (const CoopPeer* peer : {&master, &joiner}) {
    for (int i : {0, 1}) EXPECT_TRUE(peer->hero(i).isEnabled()) << "tank " << i;
  }
}

TEST_F(ExchangerTest, JoinerStaysFrozenUntilGoArrives) {
  RawPeer master;
  CoopPeer& joiner = JoinerOfRawMaster(master);
  ASSERT_NE(joiner.exchanger(), nullptr);
  // 20 frames are 0.4 seconds, well short of the 2-second time-out, so the joiner is still
  // waiting.
  StepFrames(20);
  EXPECT_FALSE(joiner.started());
  EXPECT_EQ(joiner.world->time().timeScale(), 0);

  // The panel is static and shared by the tests, so it gets a known value whose change can be
  // seen.
  MainMenu::currentPanel = MainMenu::Panels::Joining;
  HandOutAndGo(master, joiner);
  EXPECT_EQ(joiner.world->time().timeScale(), 1);
  ExpectDrives(joiner, 1);
  EXPECT_EQ(GameManager::hero.get(), &joiner.hero(1));

  // Past the time-out a Go that came in time changes nothing.
  StepFrames(150);
  EXPECT_EQ(MainMenu::currentPanel, MainMenu::Panels::Joining);
}

TEST_F(ExchangerTest, JoinerWhoseGoNeverComesGoesToTheNoInternetPanel) {
  RawPeer master;
  CoopPeer& joiner = JoinerOfRawMaster(master);
  ASSERT_NE(joiner.exchanger(), nullptr);
  LogCapture log;
  MainMenu::currentPanel = MainMenu::Panels::Joining;
  // The arena waits 2 real seconds; its world is stepped at 50 frames a second.
  StepFrames(90);
  EXPECT_EQ(MainMenu::currentPanel, MainMenu::Panels::Joining);
  // The 90 frames were 1.8 seconds and these bring it to 2.2, so the two checks enclose the limit.
  StepFrames(20);
  EXPECT_EQ(MainMenu::currentPanel, MainMenu::Panels::NoInternet);
  EXPECT_TRUE(log.Contains("No \"Go\" from the room's master")) << "the log says why the battle was left";
  EXPECT_FALSE(joiner.started());
}

TEST_F(ExchangerTest, LostConnectionInTheBattleGoesToTheNoInternetPanel) {
  RawPeer master;
  CoopPeer& joiner = JoinerOfRawMaster(master);
  HandOutAndGo(master, joiner);
  MainMenu::currentPanel = MainMenu::Panels::Joining;
  // Go has already arrived, so the time-out cannot open the panel and only the lost connection
  // can.
  server->Stop();
  ASSERT_TRUE(StepUntil([&] { return MainMenu::currentPanel == MainMenu::Panels::NoInternet; }));
}

TEST_F(ExchangerTest, AloneInTheRoomTheOtherTankGoesToTheBot) {
  CoopPeer& master = AddPeer();
  Connect(master);
  master.service->CreateRoom(coop::kPlayersPerRoom);
  ASSERT_TRUE(StepUntil([&] { return master.service->inRoom(); }));
  master.service->LoadLevel(kArena);
  ASSERT_TRUE(StepUntil([&] { return master.started(); }));
  EXPECT_TRUE(master.hero(1).isEnabled()) << "the bot check waits a second";

  StepFrames(55);
  // 55 frames are 1.1 seconds, just past the check. Each tank carries both a HeroCoop and a
  // BotTank, and one of the two is enabled.
  EXPECT_TRUE(master.hero(0).isEnabled());
  EXPECT_FALSE(master.hero(0).GetComponent<BotTank>()->isEnabled());
  EXPECT_FALSE(master.hero(1).isEnabled());
  EXPECT_TRUE(master.hero(1).GetComponent<BotTank>()->isEnabled());
}

TEST_F(ExchangerTest, LeavingTheArenaLeavesTheRoom) {
  RawPeer master;
  CoopPeer& joiner = JoinerOfRawMaster(master);
  HandOutAndGo(master, joiner);
  ASSERT_TRUE(joiner.service->inRoom());
  // Only the exchanger's object is destroyed and no leave is requested, so leaving must follow
  // from its destruction.
  joiner.world->Destroy(joiner.exchanger()->object());
  ASSERT_TRUE(StepUntil([&] { return !joiner.service->inRoom(); }));
  // The joiner's own flag could clear without the server hearing of it, so the master's player
  // list is checked too.
  EXPECT_TRUE(StepUntil([&] { return master.client.room().players.size() == 1; })) << "the master still sees the joiner";
}

}  // namespace
}  // namespace grombolt::test

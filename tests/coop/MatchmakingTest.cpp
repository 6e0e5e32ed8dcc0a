// Finding a partner from the joining panel: the waiting display, the bot-game deadline and the
// meeting of two copies of the game through a room server.

#include <algorithm>
#include <map>
#include <set>

#include "MatchWorlds.h"
#include "game/coop/SoloArenaStart.h"

namespace grombolt::test {
namespace {

using WaitingDisplayTest = MatchWorldsTest;
using MatchmakingTest = MatchWorldsTest;

TEST(WaitingTextTest, ShowsWholeSecondsRoundedHalfToEvenWithAtLeastTwoDigits) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0, "00.00"},     {5, "00.05"},     {7.4, "00.07"},    {2.5, "00.02"},  {3.5, "00.04"},
      {99.49, "00.99"}, {100, "00.100"},  {123, "00.123"},   {9.5, "00.10"},  {0.5, "00.00"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(ConnectionManager::WaitingText(seconds), text) << seconds;
}

// Over many draws: the average shown is 30 to 40, the deadline 20 to six below the average, both
// ends reached, and with an average of 30 the bot game comes after 20 to 24 seconds.
TEST_F(WaitingDisplayTest, TheDeadlineFallsBetweenTwentySecondsAndSixBelowTheAverageShown) {
  MatchPeer& peer = AddRecordingPeer();
  std::map<int, std::set<int>> deadlinesByAverage;
  for (std::uint64_t seed = 0; seed < 300; ++seed) {
    peer.world().random().Seed(seed);
    peer.Show();
    ConnectionManager& manager = *peer.manager();
    const std::string shown = manager.textAverageTime->text;
    ASSERT_TRUE(shown.starts_with("00.")) << shown;
    const int average = std::stoi(shown.substr(3));
    const float deadline = manager.timeToLoadBot;
    EXPECT_EQ(deadline, static_cast<float>(static_cast<int>(deadline))) << "seed " << seed;
    EXPECT_GE(deadline, 20) << "seed " << seed;
    EXPECT_LE(deadline, average - 6) << "seed " << seed;
    deadlinesByAverage[average].insert(static_cast<int>(deadline));
    EXPECT_EQ(manager.imageTimer->fillAmount, 1);
    manager.Disconnect();
    peer.Show(false);
  }
  EXPECT_EQ(deadlinesByAverage.begin()->first, 30);
  EXPECT_EQ(deadlinesByAverage.rbegin()->first, 40);
  EXPECT_EQ(deadlinesByAverage.size(), 11u);
  EXPECT_EQ(deadlinesByAverage[30], (std::set<int>{20, 21, 22, 23, 24}));
  EXPECT_EQ(*deadlinesByAverage[40].rbegin(), 34);
  EXPECT_EQ(peer.recording->versions.size(), 300u);
  EXPECT_EQ(peer.recording->versions.front(), "1.1.0");
}

// The display keeps counting and the ring keeps emptying past the deadline until the scene changes,
// and the ring stops at empty.
TEST_F(WaitingDisplayTest, CountsTheSecondsWaitedAndEmptiesTheRingInAMinute) {
  MatchPeer& peer = AddRecordingPeer();
  peer.Show();
  peer.game->Step();
  ConnectionManager& manager = *peer.manager();
  EXPECT_EQ(peer.recording->sendRate, 30);
  EXPECT_EQ(peer.recording->serializationRate, 30);
  EXPECT_TRUE(peer.recording->syncScene);
  struct Mark {
    float seconds;
    std::string shown;
    float ring;
  };
  const std::vector<Mark> marks = {{5, "00.05", 55.0f / 60}, {30, "00.30", 0.5f}, {60, "00.60", 0}, {100, "00.100", 0}};
  for (const Mark& mark : marks) {
    peer.game->StepUntil([&] { return manager.timeWaiting >= mark.seconds - 0.001f; }, mark.seconds);
    EXPECT_EQ(manager.textWaitingTime->text, mark.shown) << mark.seconds;
    EXPECT_NEAR(manager.imageTimer->fillAmount, mark.ring, 0.002f) << mark.seconds;
    EXPECT_GE(manager.imageTimer->fillAmount, 0) << mark.seconds;
  }
  // The deadline passed alone in a room: one arena for this client, the room closed but listed.
  ASSERT_EQ(peer.recording->levels.size(), 1u);
  EXPECT_NE(std::find(coop::kArenas.begin(), coop::kArenas.end(), peer.recording->levels[0]), coop::kArenas.end());
  EXPECT_FALSE(peer.recording->roomOpen);
  EXPECT_TRUE(peer.recording->roomVisible);
}

// Whoever starts the battle spends a charge when there is one; without, the boost is off even if
// it was on.
TEST_F(WaitingDisplayTest, TheDeadlineSpendsADoubleHealthChargeOnlyWhenThereIsOne) {
  struct Case {
    int charges;
    bool boostBefore;
    int chargesAfter;
    bool boostAfter;
  };
  for (const Case& c : {Case{2, false, 1, true}, Case{1, false, 0, true}, Case{0, true, 0, false}, Case{0, false, 0, false}}) {
    SaveLoad::savesCollection.CountDH = c.charges;
    LevelProgressManager::isDoubleHealth = c.boostBefore;
    MatchPeer& peer = AddRecordingPeer();
    peer.Show();
    peer.manager()->TimedLoad();
    EXPECT_EQ(SaveLoad::savesCollection.CountDH, c.chargesAfter) << c.charges;
    EXPECT_EQ(LevelProgressManager::isDoubleHealth, c.boostAfter) << c.charges;
    EXPECT_EQ(peer.recording->levels.size(), 1u);
  }
}

// A deadline that finds the client in no room (a slow network) is a failed connection.
TEST_F(WaitingDisplayTest, ADeadlineOutsideARoomGoesToTheNoInternetPanel) {
  MatchPeer& peer = AddRecordingPeer();
  peer.recording->clientState = room::ClientState::Connecting;
  SaveLoad::savesCollection.CountDH = 1;
  peer.Show();
  ASSERT_TRUE(StepUntil([&] { return peer.atMainMenu(); }));
  EXPECT_EQ(MainMenu::currentPanel, MainMenu::Panels::NoInternet);
  EXPECT_TRUE(peer.recording->levels.empty());
  EXPECT_EQ(SaveLoad::savesCollection.CountDH, 1) << "a charge spent on no battle";
}

TEST_F(MatchmakingTest, TwoPlayersMeetAndOnlyTheMasterSpendsADoubleHealthCharge) {
  StartServer();
  SaveLoad::savesCollection.CountDH = 2;
  MatchPeer& creator = AddNetworkedPeer();
  MatchPeer& joiner = AddNetworkedPeer();
  LogCapture log;
  creator.Show();
  ASSERT_TRUE(StepUntil([&] { return creator.service->inRoom(); }));
  EXPECT_TRUE(creator.service->isMasterClient());
  joiner.Show();
  ASSERT_TRUE(StepUntil([&] { return !creator.arena().empty() && creator.arena() == joiner.arena(); }));
  EXPECT_FALSE(joiner.service->isMasterClient());
  EXPECT_EQ(joiner.service->playerCount(), 2);
  EXPECT_EQ(log.Count("All here"), 1u);
  EXPECT_GE(log.Count("PlayerConnected"), 1u);
  EXPECT_EQ(SaveLoad::savesCollection.CountDH, 1) << "both copies spent a charge, or neither";
  EXPECT_TRUE(LevelProgressManager::isDoubleHealth);
  // The joining panels went with the menu scene, and with them the joiner's own deadline.
  EXPECT_EQ(creator.manager(), nullptr);
  EXPECT_EQ(joiner.manager(), nullptr);

  // The room is full, closed and hidden: a third player finds none and makes its own.
  MatchPeer& late = AddNetworkedPeer();
  late.Show();
  ASSERT_TRUE(StepUntil([&] { return late.service->inRoom(); }));
  EXPECT_TRUE(late.service->isMasterClient());
  EXPECT_EQ(late.service->playerCount(), 1);
}

// Two players who both made a room never meet: each deadline loads an arena for that player alone.
TEST_F(MatchmakingTest, TwoPlayersInRoomsOfTheirOwnEachGetABotGame) {
  StartServer();
  MatchPeer& first = AddNetworkedPeer();
  MatchPeer& second = AddNetworkedPeer();
  first.Show();
  ASSERT_TRUE(StepUntil([&] { return first.service->inRoom(); }));
  // Closed as a bot game's room is, so the second finds nothing to join.
  first.service->SetRoomOpen(false);
  second.Show();
  ASSERT_TRUE(StepUntil([&] { return second.service->inRoom(); }));
  EXPECT_TRUE(second.service->isMasterClient());
  ASSERT_TRUE(StepUntil([&] { return !first.arena().empty() && !second.arena().empty(); }));
  for (const MatchPeer* peer : {&first, &second}) {
    EXPECT_EQ(peer->service->playerCount(), 1);
    EXPECT_TRUE(peer->service->inRoom());
  }
}

// The joiner's deadline passes before the room's creator loads anything: the joiner plays alone.
TEST_F(MatchmakingTest, AJoinerWhoseDeadlineComesFirstLoadsAnArenaAlone) {
  StartServer();
  MatchPeer& creator = AddNetworkedPeer();
  MatchPeer& joiner = AddNetworkedPeer();
  // A creator that never starts the battle: its panel is not shown, its room made by hand.
  creator.service->ConnectUsingSettings("1.1.0");
  ASSERT_TRUE(StepUntil([&] { return creator.service->state() == room::ClientState::ConnectedToMaster; }));
  creator.service->CreateRoom(2);
  ASSERT_TRUE(StepUntil([&] { return creator.service->inRoom(); }));
  LogCapture log;
  joiner.Show();
  ASSERT_TRUE(StepUntil([&] { return joiner.service->inRoom(); }));
  EXPECT_FALSE(joiner.service->isMasterClient());
  ASSERT_TRUE(StepUntil([&] { return !joiner.arena().empty(); }));
  EXPECT_TRUE(log.Contains("loads on this client only"));
  EXPECT_EQ(creator.arena(), "");
  EXPECT_NE(creator.manager(), nullptr) << "the creator left its menu";
}

TEST_F(MatchmakingTest, ADroppedServerSendsBothPlayersToTheNoInternetPanel) {
  StartServer();
  MatchPeer& first = AddNetworkedPeer(1);
  MatchPeer& second = AddNetworkedPeer(1);
  first.Show();
  ASSERT_TRUE(StepUntil([&] { return first.service->inRoom(); }));
  first.service->SetRoomOpen(false);
  second.Show();
  ASSERT_TRUE(StepUntil([&] { return second.service->inRoom(); }));
  server->Stop();
  ASSERT_TRUE(StepUntil([&] { return first.atMainMenu() && second.atMainMenu(); }));
  EXPECT_EQ(MainMenu::currentPanel, MainMenu::Panels::NoInternet);
  EXPECT_EQ(first.arena(), "");
  EXPECT_EQ(second.arena(), "");
}

// An arena named on the command line: a room of one that nobody else can find, then the arena.
TEST_F(MatchmakingTest, AnArenaOpenedAloneIsARoomOfOneThatNobodyJoins) {
  StartServer();
  MatchPeer& alone = AddNetworkedPeer();
  SoloArenaStart::Open(alone.world(), "Snow");
  ASSERT_TRUE(StepUntil([&] { return alone.arena() == "Snow"; }));
  EXPECT_TRUE(alone.service->inRoom());
  EXPECT_TRUE(alone.service->isMasterClient());
  EXPECT_EQ(alone.service->maxPlayers(), 2) << "a room limit of one would count as full, and no bot would drive";
  MatchPeer& other = AddNetworkedPeer();
  other.Show();
  ASSERT_TRUE(StepUntil([&] { return other.service->inRoom(); }));
  EXPECT_TRUE(other.service->isMasterClient()) << "joined the arena's room";
  EXPECT_EQ(alone.service->playerCount(), 1);
}

}  // namespace
}  // namespace grombolt::test

// The room service end to end: a real grombolt-rooms process on loopback and its clients, some in
// this process, some the scripted client as a process of its own, directly or through a proxy that
// makes the link a poor one.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "EventPrinter.h"
#include "PollUntil.h"
#include "UdpFaultProxy.h"
#include "net/RoomClient.h"

namespace grombolt::net {
namespace {

using test::ChildProcess;
using test::PollUntil;

// A client in this process with every event kept as the scripted client would print it.
struct Player {
  Player() { printer.SetClient(&client); }
  bool Saw(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  std::vector<std::string> Starting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : lines)
      if (line.starts_with(prefix)) found.push_back(line);
    return found;
  }

  std::vector<std::string> lines;
  roomsclient::EventPrinter printer{[this](const std::string& line) { lines.push_back(line); }};
  RoomClient client{printer};
};

enum class Link { Direct, PoorMobile };

class RoomServiceTest : public ::testing::TestWithParam<Link> {
 protected:
  void SetUp() override {
    const bool poor = GetParam() == Link::PoorMobile;
    // Several workers, so that clients are sent on from the first to the one holding their room;
    // behind the proxy one only: another worker's port would be reached around it.
    server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        GROMBOLT_ROOMS_SERVER, "--bind", "127.0.0.1", "--port", "0", "--workers", poor ? "1" : "3"});
    const auto listening = server_->ReadUntilPrefix("grombolt-rooms listening on ");
    ASSERT_TRUE(listening) << "the server did not start";
    port_ = static_cast<std::uint16_t>(std::stoi(listening->substr(listening->rfind(':') + 1)));
    if (!poor) return;
    proxy_ = std::make_unique<test::UdpFaultProxy>(
        port_, test::Faults{std::chrono::milliseconds(150), std::chrono::milliseconds(30), 0.03, 0.05, 14});
    std::string error;
    ASSERT_TRUE(proxy_->Start(0, error)) << error;
  }

  void TearDown() override {
    for (auto& player : players_) player->client.Disconnect();
    if (proxy_) {
      const test::ProxyCounts counts = proxy_->counts();
      RecordProperty("proxy_forwarded", std::to_string(counts.forwarded));
      RecordProperty("proxy_dropped", std::to_string(counts.dropped));
    }
  }

  std::uint16_t clientPort() const { return proxy_ ? proxy_->port() : port_; }

  RoomClientSettings Settings() const {
    RoomClientSettings settings;
    settings.port = clientPort();
    settings.appId = "grombolt";
    settings.gameVersion = "1.1.0";
    return settings;
  }

  Player& Connected(const RoomClientSettings& settings) {
    players_.push_back(std::make_unique<Player>());
    Player& player = *players_.back();
    player.client.Connect(settings);
    EXPECT_TRUE(Until([&] { return player.client.state() == ClientState::ConnectedToMaster; }))
        << ::testing::PrintToString(player.lines);
    return player;
  }

  // Joins a random room, or creates one for two: the game's way into co-op.
  Player& InRoom() {
    Player& player = Connected(Settings());
    player.client.JoinRandom();
    EXPECT_TRUE(Until([&] { return player.client.state() != ClientState::Joining; }));
    if (player.client.state() == ClientState::ConnectedToMaster) {
      player.client.CreateRoom(2);
      EXPECT_TRUE(Until([&] { return player.client.state() != ClientState::Joining; }));
    }
    EXPECT_EQ(player.client.state(), ClientState::Joined) << ::testing::PrintToString(player.lines);
    return player;
  }

  // A master and the second player of its room, each knowing of the other.
  std::pair<Player*, Player*> Pair() {
    Player& master = InRoom();
    Player& second = InRoom();
    EXPECT_TRUE(Until([&] { return master.Saw("player entered 2"); })) << ::testing::PrintToString(master.lines);
    return {&master, &second};
  }

  bool Until(const std::function<bool()>& done) {
    return PollUntil(
        [&] {
          for (auto& player : players_) player->client.Service();
        },
        done);
  }

  std::vector<std::string> ClientCommand() const {
    return {GROMBOLT_ROOMS_CLIENT, "--server", "127.0.0.1:" + std::to_string(clientPort()), "--timeout", "2"};
  }

  std::unique_ptr<ChildProcess> server_;
  std::uint16_t port_ = 0;
  std::unique_ptr<test::UdpFaultProxy> proxy_;
  std::vector<std::unique_ptr<Player>> players_;
};

using DirectRoomServiceTest = RoomServiceTest;

TEST_P(DirectRoomServiceTest, TheSecondClientJoinsTheFirstsRoom) {
  ChildProcess first(ClientCommand());
  first.WriteLine("connect");
  first.WriteLine("join-or-create");
  const auto created = first.ReadUntilPrefix("joined room ");
  ASSERT_TRUE(created) << ::testing::PrintToString(first.lines());
  EXPECT_TRUE(created->ends_with(" as 1 (master 1)")) << *created;
  const std::string room = created->substr(0, created->find(" as "));

  ChildProcess second(ClientCommand());
  second.WriteLine("connect");
  second.WriteLine("join-or-create");
  const auto joined = second.ReadUntilPrefix("joined room ");
  ASSERT_TRUE(joined) << ::testing::PrintToString(second.lines());
  EXPECT_EQ(*joined, room + " as 2 (master 1)");
  EXPECT_TRUE(first.ReadUntilPrefix("player entered 2")) << ::testing::PrintToString(first.lines());
  second.WriteLine("call 1 NeedShoot v2:3,4 w:5 f:-0.5 i:7 v3:1,2,3");
  EXPECT_TRUE(first.ReadUntilPrefix("call from 2 view 1 NeedShoot v2:3,4 w:5 f:-0.5 i:7 v3:1,2,3"))
      << ::testing::PrintToString(first.lines());

  second.WriteLine("quit");
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_TRUE(first.ReadUntilPrefix("player left 2")) << ::testing::PrintToString(first.lines());
}

// A script run from the arguments ends with its last command, or at the first that fails: a wait
// with no such event fails the script rather than let it look like a success.
TEST_P(DirectRoomServiceTest, AScriptFromTheArgumentsEndsWithItsLastCommandOrItsFirstFailure) {
  std::vector<std::string> passing = ClientCommand();
  passing.insert(passing.end(), {"connect", "create 3", "flags 0 1", "quit"});
  ChildProcess done(passing);
  EXPECT_EQ(done.Wait(), 0);
  ASSERT_EQ(done.lines().size(), 2u) << ::testing::PrintToString(done.lines());
  EXPECT_EQ(done.lines()[0], "connected");
  EXPECT_TRUE(done.lines()[1].ends_with(" as 1 (master 1)"));

  std::vector<std::string> failing = ClientCommand();
  failing.insert(failing.end(), {"connect", "wait \"player entered\" 0.2", "create"});
  ChildProcess stopped(failing);
  EXPECT_EQ(stopped.Wait(), 1);
  EXPECT_EQ(stopped.lines(), std::vector<std::string>{"connected"}) << "the script went on after the failed wait";
}

TEST_P(DirectRoomServiceTest, TwoClientsThatFoundNoRoomMakeTwoRooms) {
  Player& a = Connected(Settings());
  Player& b = Connected(Settings());
  a.client.JoinRandom();
  b.client.JoinRandom();
  ASSERT_TRUE(Until([&] { return a.Saw("join random failed") && b.Saw("join random failed"); }));
  a.client.CreateRoom(2);
  b.client.CreateRoom(2);
  ASSERT_TRUE(Until([&] { return a.client.state() == ClientState::Joined && b.client.state() == ClientState::Joined; }));
  EXPECT_NE(a.client.room().name, b.client.room().name);
  EXPECT_TRUE(a.client.isMasterClient());
  EXPECT_TRUE(b.client.isMasterClient());
  EXPECT_EQ(a.client.room().players, std::vector<wire::PlayerNumber>{1});
  EXPECT_EQ(b.client.room().players, std::vector<wire::PlayerNumber>{1});
}

TEST_P(DirectRoomServiceTest, ClientsOfAnotherGameVersionNeverMeet) {
  Player& current = InRoom();
  ASSERT_TRUE(current.client.isMasterClient());
  RoomClientSettings settings = Settings();
  settings.gameVersion = "1.0.0";
  Player& older = Connected(settings);
  older.client.JoinRandom();
  ASSERT_TRUE(Until([&] { return older.Saw("join random failed"); })) << ::testing::PrintToString(older.lines);
}

// A client that joins after the master has loaded the arena loads it before it hears of the
// arena's objects, so that they have a scene to be made in.
TEST_P(DirectRoomServiceTest, AClientJoiningAfterTheLevelLoadLoadsItBeforeTheRoomsViews) {
  Player& master = Connected(Settings());
  master.client.CreateRoom(3);
  ASSERT_TRUE(Until([&] { return master.client.state() == ClientState::Joined; }));
  Player& witness = InRoom();
  ASSERT_TRUE(Until([&] { return master.Saw("player entered 2"); }));
  master.client.LoadLevel("CoopArena3");
  master.client.SendCreate({150, true, "EnemyCoop", {5, 0, 5}, {0, 0, 0, 0}});
  master.client.SendTransfer(7, 2);
  master.client.SendCall(1, "Go", {});
  // The master's messages are handled in order: once the call is through, so is the rest.
  ASSERT_TRUE(Until([&] { return witness.Saw("call from 1 view 1 Go"); }));

  Player& late = InRoom();
  ASSERT_TRUE(Until([&] { return late.lines.size() == 5; })) << ::testing::PrintToString(late.lines);
  EXPECT_TRUE(late.lines[1].ends_with(" as 3 (master 1)")) << late.lines[1];
  EXPECT_EQ(late.lines[2], "load CoopArena3");
  // The room's views as they stand now, in no particular order.
  std::vector<std::string> views(late.lines.begin() + 3, late.lines.end());
  std::sort(views.begin(), views.end());
  EXPECT_EQ(views, (std::vector<std::string>{"created 150 EnemyCoop scene at 5,0,5 owner 1", "owner of 7 is 2"}));
}

TEST_P(DirectRoomServiceTest, WhenTheMasterLeavesTheOtherTakesOverAndItsObjectsGo) {
  auto [master, second] = Pair();
  master->client.SendCreate({1001, false, "HeroCoop", {1, 0, 2}, {0, 0, 0, 1}});
  master->client.SendCreate({150, true, "EnemyCoop", {5, 0, 5}, {0, 0, 0, 0}});
  master->client.SendTransfer(1, 1);  // an authored view the master holds: it returns to the new master
  ASSERT_TRUE(Until([&] { return second->Saw("owner of 1 is 1"); })) << ::testing::PrintToString(second->lines);
  master->client.Disconnect();

  ASSERT_TRUE(Until([&] { return second->Saw("player left 1"); })) << ::testing::PrintToString(second->lines);
  const std::vector<std::string> expected{"destroyed 1001", "owner of 1 is 2", "master switched 2", "player left 1"};
  EXPECT_EQ(std::vector<std::string>(second->lines.end() - 4, second->lines.end()), expected);
  EXPECT_TRUE(second->client.isMasterClient());
  EXPECT_EQ(second->client.room().players, std::vector<wire::PlayerNumber>{2});
}

TEST_P(RoomServiceTest, CallsReachTheOtherClientInTheOrderSent) {
  auto [master, second] = Pair();
  for (int i = 0; i < 50; ++i) master->client.SendCall(1, "NeedDamage", {i});
  ASSERT_TRUE(Until([&] { return second->Starting("call from 1").size() == 50; }))
      << ::testing::PrintToString(second->lines);
  const std::vector<std::string> calls = second->Starting("call from 1");
  for (int i = 0; i < 50; ++i) EXPECT_EQ(calls[i], "call from 1 view 1 NeedDamage i:" + std::to_string(i));
  EXPECT_TRUE(master->Starting("call from").empty()) << "a sender runs its own copy: the server sends none back";
}

// The game hands each tank to its player and then says "Go": the hand-over must be there first.
TEST_P(RoomServiceTest, CreationTransferAndDestructionKeepTheirPlaceAmongCalls) {
  auto [master, second] = Pair();
  master->client.SendCreate({150, true, "Healthy", {2, 1, 3}, {0, 0, 0, 1}});
  master->client.SendTransfer(2, 2);
  master->client.SendCall(2, "Go", {});
  ASSERT_TRUE(Until([&] { return second->Saw("call from 1 view 2 Go"); })) << ::testing::PrintToString(second->lines);
  const std::vector<std::string> seen(second->lines.end() - 3, second->lines.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"created 150 Healthy scene at 2,1,3 owner 1", "owner of 2 is 2",
                                            "call from 1 view 2 Go"}));

  // The second player takes the pickup, then destroys it for everyone.
  second->client.SendTransfer(150, 2);
  second->client.SendDestroy(150);
  second->client.SendCreate({2001, false, "ResCircle", {4, -0.54f, 1}, {0, 0, 0, 0}});
  second->client.SendCall(2001, "PlayResurrectionFx", {});
  ASSERT_TRUE(Until([&] { return master->Saw("call from 2 view 2001 PlayResurrectionFx"); }))
      << ::testing::PrintToString(master->lines);
  const std::vector<std::string> heard(master->lines.end() - 4, master->lines.end());
  EXPECT_EQ(heard, (std::vector<std::string>{"owner of 150 is 2", "destroyed 150",
                                             "created 2001 ResCircle player at 4,-0.54,1 owner 2",
                                             "call from 2 view 2001 PlayResurrectionFx"}));
}

TEST_P(RoomServiceTest, StreamsDeliverTheLatestValueAndNeverAnOlderOne) {
  auto [master, second] = Pair();
  master->client.SendCreate({1001, false, "HeroCoop", {0, 0, 0}, {0, 0, 0, 1}});
  ASSERT_TRUE(Until([&] { return second->Saw("created 1001 HeroCoop player at 0,0,0 owner 1"); }));
  // A burst well within what the server lets a client send at once …
  constexpr int kBurst = 100;
  for (int i = 1; i <= kBurst; ++i) master->client.SendStream(1001, {float(i), wire::Vector3{float(i), 0, 0}});
  // … then, like the game at its serialization rate, the latest state again and again, since any
  // one update may be lost on the way.
  const std::string latest = "stream from 1 view 1001 f:" + std::to_string(kBurst + 1) + " v3:";
  auto sent = std::chrono::steady_clock::time_point{};
  ASSERT_TRUE(Until([&] {
    if (std::chrono::steady_clock::now() - sent >= std::chrono::milliseconds(33)) {
      master->client.SendStream(1001, {float(kBurst + 1), wire::Vector3{float(kBurst + 1), 0, 0}});
      sent = std::chrono::steady_clock::now();
    }
    return second->lines.back().starts_with(latest);
  })) << ::testing::PrintToString(second->lines);
  float previous = 0;
  for (const std::string& line : second->Starting("stream from 1 view 1001 f:")) {
    const float value = std::stof(line.substr(std::string("stream from 1 view 1001 f:").size()));
    EXPECT_GE(value, previous) << "an older update came after a newer one";
    previous = value;
  }
  EXPECT_EQ(master->client.state(), ClientState::Joined);
}

TEST_P(DirectRoomServiceTest, AKilledServerIsAConnectionFailureForBothClients) {
  ChildProcess first(ClientCommand());
  ChildProcess second(ClientCommand());
  for (ChildProcess* client : {&first, &second}) {
    client->WriteLine("connect");
    client->WriteLine("join-or-create");
    ASSERT_TRUE(client->ReadUntilPrefix("joined room")) << ::testing::PrintToString(client->lines());
  }
  ASSERT_TRUE(first.ReadUntilPrefix("player entered 2"));
  server_->Signal(SIGKILL);
  for (ChildProcess* client : {&first, &second}) {
    EXPECT_TRUE(client->ReadUntilPrefix("connection failed: lost the connection to 127.0.0.1:"))
        << ::testing::PrintToString(client->lines());
    client->CloseInput();
    EXPECT_EQ(client->Wait(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Loopback, DirectRoomServiceTest, ::testing::Values(Link::Direct));
INSTANTIATE_TEST_SUITE_P(Loopback, RoomServiceTest, ::testing::Values(Link::Direct));
// 150 ms ± 30 ms each way, 3 % of the datagrams lost and some overtaken.
INSTANTIATE_TEST_SUITE_P(PoorMobileLink, RoomServiceTest, ::testing::Values(Link::PoorMobile));

}  // namespace
}  // namespace grombolt::net

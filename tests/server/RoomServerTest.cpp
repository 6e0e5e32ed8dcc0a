/*
 * Drives a real room server over loopback with several wire clients and checks what each of them
 * hears. Most tests open a room with Creator, fill it with Joiner and then send requests, so
 * player numbers follow the order of joining: 1, 2, 3. Messages on the reliable channel arrive in
 * order, so a test waits for a later message to know that earlier ones from the same sender were
 * handled. WaitFor marks messages as found but leaves them in received, which lets AllOf count or
 * reorder them afterwards. Refusals are read from the server's log.
 */
#include "ServerFixture.h"

namespace grombolt::rooms::test {
namespace {

using namespace wire;

// One worker, so the server a client connects to holds the rooms itself and no Redirect is
// involved.
class RoomServerTest : public ServerFixture {
 protected:
  void SetUp() override { StartServer(); }
};

TEST_F(RoomServerTest, MatchmakingFillsARoomBeforeMakingAnother) {
  auto first = Client();
  first->Send(JoinRandom{});
  ASSERT_TRUE(first->WaitFor<JoinRandomFailed>());
  // A room for two players, visible and open, so one more join fills it.
  first->Send(CreateRoom{2, true, true});
  auto made = first->WaitFor<JoinedRoom>();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->you, 1u);
  EXPECT_EQ(made->master, 1u);
  EXPECT_FALSE(made->room.empty());

  auto second = Joiner();
  // Joiner has already waited for this message, but it stays in received and can be read again.
  JoinedRoom joined = AllOf<JoinedRoom>(second->received).at(0);
  EXPECT_EQ(joined.room, made->room);
  EXPECT_EQ(joined.you, 2u);
  EXPECT_EQ(joined.master, 1u);
  EXPECT_EQ(joined.players, (std::vector<PlayerNumber>{1, 2}));
  auto entered = first->WaitFor<PlayerEntered>();
  ASSERT_TRUE(entered);
  EXPECT_EQ(entered->player, 2u);

  // The room is full: a third finds none and makes its own.
  auto third = Client();
  third->Send(JoinRandom{});
  EXPECT_TRUE(third->WaitFor<JoinRandomFailed>());
  third->Send(CreateRoom{2, true, true});
  auto own = third->WaitFor<JoinedRoom>();
  ASSERT_TRUE(own);
  EXPECT_NE(own->room, made->room);
}

TEST_F(RoomServerTest, ClientsOfAnotherGameVersionNeverMeet) {
  auto creator = Creator();
  auto older = Client("1.0.0");
  older->Send(JoinRandom{});
  EXPECT_TRUE(older->WaitFor<JoinRandomFailed>());
  // Knowing the room's name does not help either: a refused named join is answered with
  // JoinRandomFailed too. The earlier failure is already marked as found, so this wait needs a
  // second one.
  older->Send(JoinRoom{AllOf<JoinedRoom>(creator->received).at(0).room});
  EXPECT_TRUE(older->WaitFor<JoinRandomFailed>());
}

TEST_F(RoomServerTest, HelloOfAnotherProtocolIsRefused) {
  WireClient client;
  ASSERT_TRUE(client.Connect("127.0.0.1", server_->port()));
  // The first message is sent by hand because Join would say Hello with the matching version.
  client.Send(Hello{kProtocolVersion + 1, "grombolt", "1.1.0"});
  auto refused = client.WaitFor<Refused>();
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->reason.find("protocol version"), std::string::npos);
  EXPECT_TRUE(client.WaitDisconnected());
}

TEST_F(RoomServerTest, ClosedAndInvisibleRoomsAreNotOffered) {
  // Probes that get in are dropped without leaving, so the server may still count them for a
  // while. Creator, witness and two such probes make four, well within eight places.
  auto creator = Creator(8);
  std::string room = AllOf<JoinedRoom>(creator->received).at(0).room;
  auto witness = Joiner();  // hears the flags, so they hold from then on
  struct Case {
    bool visible, open, randomJoins, namedJoins;
  };
  // The named join tells the first two cases apart: an invisible room still admits those who know
  // its name, a closed one admits nobody.
  for (Case c : {Case{false, true, false, true}, Case{true, false, false, false}, Case{true, true, true, true}}) {
    SCOPED_TRACE(std::string("visible ") + (c.visible ? "yes" : "no") + ", open " + (c.open ? "yes" : "no"));
    creator->Send(SetRoomFlags{c.visible, c.open});
    ASSERT_TRUE(witness->WaitFor<RoomFlags>());
    auto probe = Client();
    probe->Send(JoinRandom{});
    probe->Send(JoinRoom{room});
    // Waits only where a join is expected, since waiting for one that never comes would use up the
    // whole deadline. The other cases are proven by the JoinRandomFailed below.
    std::optional<JoinedRoom> first = c.randomJoins ? probe->WaitFor<JoinedRoom>() : std::nullopt;
    EXPECT_EQ(first.has_value(), c.randomJoins);
    // The random join has already put the probe in the room, so the answer to its named join says
    // nothing about the flags.
    if (c.randomJoins) continue;
    ASSERT_TRUE(probe->WaitFor<JoinRandomFailed>());
    // In the closed case this is the second JoinRandomFailed, one for each request.
    bool named = c.namedJoins ? probe->WaitFor<JoinedRoom>().has_value() : probe->WaitFor<JoinRandomFailed>().has_value();
    EXPECT_TRUE(named);
  }
}

TEST_F(RoomServerTest, TheMasterRoleAndWhatTheLeaverHeldMoveOn) {
  auto master = Creator(3);
  auto second = Joiner();
  auto third = Joiner();
  // Owned by player 1 as an ordinary object, so it must vanish with its owner. View 150 below is a
  // scene object and must outlive the master.
  master->Send(Create{1001, false, "ResCircle", {1, -0.54f, 2}, {}});
  master->Send(Create{150, true, "Healthy", {}, {0, 0, 0, 1}});
  master->Send(Transfer{7, 3});   // an authored view to player 3 ...
  second->Send(Transfer{8, 2});   // ... and one taken by player 2 itself
  second->Send(Create{2001, false, "ResCircle", {}, {}});
  ASSERT_TRUE(third->WaitFor<Created>([](const Created& c) { return c.view == 2001; }));
  third->Send(Transfer{7, 1});    // player 3 hands view 7 to the master
  // The master may leave only once the server has given it view 7, or there would be nothing to
  // return to the new master.
  ASSERT_TRUE(second->WaitFor<OwnerChanged>([](const OwnerChanged& c) { return c.view == 7 && c.owner == 1; }));

  master->Disconnect();
  auto left = second->WaitFor<PlayerLeft>();
  ASSERT_TRUE(left);
  EXPECT_EQ(left->player, 1u);
  // In order: the leaver's objects go, what it held returns to the new master, the role moves, it left.
  std::vector<Message> tail;
  // Only the hand-over of view 7 to player 2 is kept among the owner changes. Earlier ones, such
  // as 7 going to player 1, would otherwise upset the count of four.
  for (const Message& m : second->received)
    if (std::holds_alternative<Destroyed>(m) || std::holds_alternative<MasterSwitched>(m) ||
        std::holds_alternative<PlayerLeft>(m) ||
        (std::holds_alternative<OwnerChanged>(m) && std::get<OwnerChanged>(m).owner == 2 && std::get<OwnerChanged>(m).view == 7))
      tail.push_back(m);
  ASSERT_EQ(tail.size(), 4u);
  // Exactly one Destroyed is in the list, so neither scene object 150 nor player 2's own 2001 went
  // with the leaver.
  EXPECT_EQ(std::get<Destroyed>(tail[0]).view, 1001u);
  EXPECT_EQ(std::get<OwnerChanged>(tail[1]).owner, 2u);
  EXPECT_EQ(std::get<MasterSwitched>(tail[2]).master, 2u);
  EXPECT_TRUE(std::holds_alternative<PlayerLeft>(tail[3]));

  // The new master owns the scene object and may do master things; player 3's view 8 is still 2's.
  second->Send(Destroy{150});
  second->Send(LoadLevel{"CoopArena2"});
  EXPECT_TRUE(third->WaitFor<Destroyed>([](const Destroyed& d) { return d.view == 150; }));
  EXPECT_TRUE(third->WaitFor<LevelLoad>());
  // Refused requests leave that word in the log, so its absence shows that the new master's rights
  // were accepted.
  EXPECT_EQ(Log().find("refused"), std::string::npos) << Log();
}

TEST_F(RoomServerTest, CallsReachTheOthersInOrderAndNeverTheSender) {
  auto master = Creator(3);
  auto second = Joiner();
  auto third = Joiner();
  for (int i = 0; i < 50; ++i) master->Send(Call{3, "NeedDamage", {std::int32_t{i}}});
  // Marks the end: calls arrive in order, so whoever has "Go" has the fifty before it.
  master->Send(Call{3, "Go", {}});
  for (WireClient* other : {second.get(), third.get()}) {
    ASSERT_TRUE(other->WaitFor<CallFrom>([](const CallFrom& c) { return c.method == "Go"; }));
    std::vector<CallFrom> calls = AllOf<CallFrom>(other->received);
    // Fifty numbered calls and "Go"; a lost or doubled call would change the count.
    ASSERT_EQ(calls.size(), 51u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(std::get<std::int32_t>(calls[i].arguments.at(0)), i);
    EXPECT_EQ(calls[0].from, 1u);
  }
  second->Send(Call{3, "Back", {}});
  ASSERT_TRUE(master->WaitFor<CallFrom>());
  // Calls returned to the master would have been sent before "Back" and be in received by now,
  // making this more than one.
  EXPECT_EQ(AllOf<CallFrom>(master->received).size(), 1u) << "a call came back to its sender";
}

TEST_F(RoomServerTest, StreamsDeliverTheLatestValue) {
  auto master = Creator();
  auto second = Joiner();
  master->Send(Create{1001, false, "Tank", {}, {}});
  // Updates may be lost on the way, so the counter in the second value, running from 1 to 200,
  // shows which ones arrived.
  for (int i = 1; i <= 200; ++i) master->Send(Stream{1001, {Vector3{}, Vector3{float(i), 0, 0}}});
  auto last = second->WaitFor<StreamFrom>([](const StreamFrom& s) { return std::get<Vector3>(s.values[1]).x == 200; });
  ASSERT_TRUE(last);
  EXPECT_EQ(last->from, 1u);
  float previous = 0;
  // Gaps are fine but steps back are not: 5, 9, 10 passes, while 5, 9, 8 fails.
  for (const StreamFrom& update : AllOf<StreamFrom>(second->received)) {
    float x = std::get<Vector3>(update.values[1]).x;
    EXPECT_GT(x, previous) << "an older value came after a newer one";
    previous = x;
  }
}

TEST_F(RoomServerTest, StreamsThatOvertakeTheirCreateAreDroppedQuietly) {
  auto master = Creator();
  auto second = Joiner();
  // More early updates than the refusals that get a client cut off.
  for (int i = 0; i < 30; ++i) master->Send(Stream{1001, {std::int32_t{i}}});
  master->Send(Create{1001, false, "Tank", {}, {}});
  // A value outside 0 to 29, so it cannot be mistaken for one of the early updates.
  master->Send(Stream{1001, {std::int32_t{99}}});
  ASSERT_TRUE(second->WaitFor<StreamFrom>([](const StreamFrom& s) { return std::get<std::int32_t>(s.values[0]) == 99; }));
  EXPECT_FALSE(master->disconnected);
  EXPECT_EQ(Log().find("refused"), std::string::npos) << Log();
}

TEST_F(RoomServerTest, AJoinerGetsTheRoomsLevelAndViews) {
  auto master = Creator(3);
  master->Send(LoadLevel{"CoopArena1"});
  master->Send(Create{1001, false, "ResCircle", {1, 2, 3}, {}});
  master->Send(Create{120, true, "Healthy", {}, {0, 0, 0, 1}});
  // Views 4 and 5 were never announced by a Create, so a joiner can learn of their changes only
  // through OwnerChanged and Destroyed.
  master->Send(Transfer{4, 1});
  master->Send(Destroy{5});
  auto second = Joiner();
  JoinedRoom joined = AllOf<JoinedRoom>(second->received).at(0);
  EXPECT_EQ(joined.level, "CoopArena1");
  second->Send(Transfer{120, 2});  // a scene object taken, as a pickup is
  auto third = Joiner();
  ASSERT_TRUE(third->WaitFor<OwnerChanged>([](const OwnerChanged& c) { return c.view == 4; }));
  auto created = AllOf<Created>(third->received);
  ASSERT_EQ(created.size(), 2u);
  // The views come in ascending order and not in order of creation: 1001 was made first, yet 120
  // leads.
  EXPECT_EQ(created[0].view, 120u);
  // The joiner is told the present owner, player 2, and not the master who created the view.
  EXPECT_EQ(created[0].owner, 2u);
  EXPECT_TRUE(created[0].sceneObject);
  EXPECT_EQ(created[1].view, 1001u);
  EXPECT_EQ(created[1].owner, 1u);
  EXPECT_EQ(created[1].position.z, 3);
  EXPECT_EQ(AllOf<Destroyed>(third->received).at(0).view, 5u);
}

TEST_F(RoomServerTest, APickupGoesToTheFirstTakerAndTheOtherLearnsWho) {
  auto master = Creator(3);
  auto second = Joiner();
  auto third = Joiner();
  master->Send(Create{130, true, "Weapon", {}, {}});
  ASSERT_TRUE(second->WaitFor<Created>());
  ASSERT_TRUE(third->WaitFor<Created>());
  // The two requests travel on separate links, so either may reach the server first. The rest of
  // the test works from the winner the master hears of.
  second->Send(Transfer{130, 2});
  third->Send(Transfer{130, 3});
  auto heard = master->WaitFor<OwnerChanged>();
  ASSERT_TRUE(heard);
  PlayerNumber winner = heard->owner;
  WireClient& loser = winner == 2 ? *third : *second;
  auto corrected = loser.WaitFor<OwnerChanged>();
  // The loser is told the real owner, so it can correct its belief that it took the pickup.
  ASSERT_TRUE(corrected);
  EXPECT_EQ(corrected->owner, winner);
  // The loser may not destroy it; the winner may.
  loser.Send(Destroy{130});
  // Sent after the Destroy on the same ordered channel. Once the master hears it, the Destroy has
  // been dealt with, and a missing Destroyed means refusal.
  loser.Send(Call{1, "Barrier", {}});
  ASSERT_TRUE(master->WaitFor<CallFrom>());
  EXPECT_TRUE(AllOf<Destroyed>(master->received).empty());
  (winner == 2 ? *second : *third).Send(Destroy{130});
  ASSERT_TRUE(master->WaitFor<Destroyed>());
  ASSERT_TRUE(loser.WaitFor<Destroyed>());
  // The losing Transfer was not passed on to the room.
  EXPECT_EQ(AllOf<OwnerChanged>(master->received).size(), 1u);
  std::string log = Log();
  // The takers are players 2 and 3, so 5 minus the winner is the loser: 5 - 2 = 3 and 5 - 3 = 2.
  EXPECT_NE(log.find("Transfer of view 130 to player " + std::to_string(5 - winner)), std::string::npos) << log;
  EXPECT_NE(log.find("Destroy of view 130 by player " + std::to_string(5 - winner)), std::string::npos) << log;
}

TEST_F(RoomServerTest, EmptyRoomsGoAway) {
  auto creator = Creator();
  // The creator stays connected, so it is leaving the room, not losing the link, that empties it.
  creator->Send(LeaveRoom{});
  auto other = Client();
  other->Send(JoinRandom{});
  EXPECT_TRUE(other->WaitFor<JoinRandomFailed>());
}

TEST_F(RoomServerTest, AStoppedServerEndsItsClientsConnectionsAtOnce) {
  auto master = Creator();
  auto second = Joiner();
  server_->Stop();
  // Well before a silent link would time out.
  for (WireClient* client : {master.get(), second.get()}) {
    // Replaces the default of ten seconds, so a server that merely went silent would fail here.
    client->deadline = std::chrono::milliseconds(3000);
    EXPECT_TRUE(client->WaitDisconnected());
  }
}

class RoomServerWorkersTest : public ServerFixture {
 protected:
  // Several workers put a front before the rooms, which answers matchmaking with a Redirect.
  void SetUp() override { StartServer(3); }
};

TEST_F(RoomServerWorkersTest, TheFrontSendsClientsToTheWorkerHoldingTheRoom) {
  WireClient first, second;
  ASSERT_TRUE(first.Join("127.0.0.1", server_->port()));
  auto made = first.EnterAnyRoom();
  ASSERT_TRUE(made);
  // The list of received messages is kept across the reconnect, so it still holds what the front
  // sent on the first connection.
  EXPECT_EQ(AllOf<Redirect>(first.received).size(), 1u) << "the front holds no rooms";
  ASSERT_TRUE(second.Join("127.0.0.1", server_->port()));
  auto joined = second.EnterAnyRoom();
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->room, made->room);
  EXPECT_EQ(joined->you, 2u);
  EXPECT_EQ(AllOf<Redirect>(second.received).size(), 1u);
  // A call reaching the first client proves that both ended up on the same worker, beyond merely
  // equal room names.
  second.Send(Call{1, "Hi", {}});
  EXPECT_TRUE(first.WaitFor<CallFrom>());
}

}  // namespace
}  // namespace grombolt::rooms::test

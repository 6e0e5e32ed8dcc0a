// Two copies of the game in one process meeting through a real room server.

#include "RoomWorlds.h"
#include "engine/Log.h"
#include "net/RoomClient.h"

namespace grombolt::test {
namespace {

class RoomServiceTest : public RoomWorldsTest {
 protected:
  // The server is up before a test adds its first copy of the game.
  void SetUp() override { StartServer(); }
};

// Checks the two halves of a remote call: it runs on the sender before `RPC` returns, and it
// arrives at the other client with the same values in the same order.
TEST_F(RoomServiceTest, TheSendersCopyRunsInsideTheCallAndTheOtherGetsTheSequenceInOrder) {
  auto [master, other] = InArena();
  ASSERT_FALSE(HasFatalFailure());
  CallRecorder& sent = master.Get<CallRecorder>("Exchanger");
  CallRecorder& received = other.Get<CallRecorder>("Exchanger");
  // The master's scene sends one call as it starts. It has to arrive before the lists are cleared,
  // or it would turn up in the middle of the sequence below.
  ASSERT_TRUE(StepUntil([&] { return received.calls.size() == 1; })) << "the start call never came";
  sent.calls.clear();
  received.calls.clear();

  struct Case {
    std::string method;
    room::Arguments arguments;
    std::string recorded;
  };
  // Each row pairs arguments with the text the recorder makes of them. A `WeaponCode` fits an int
  // parameter as well as an enum one: 5 arrives at `Hit` as a plain 5, and 3 at `Arm` as weapon 3.
  const std::vector<Case> cases = {
      {"Hit", {-3}, "Hit -3"},
      {"Hit", {room::WeaponCode{5}}, "Hit 5"},
      {"Speed", {2.5f}, "Speed 2.5"},
      {"Aim", {Vector2{-40, 12.5f}}, "Aim -40,12.5"},
      {"Move", {Vector3{1, -0.54f, 7}}, "Move 1,-0.54,7"},
      {"Arm", {room::WeaponCode{3}}, "Arm 3"},
      {"Mixed", {2, 0.5f, Vector3{0, 1, 3}}, "Mixed 2 0.5 0,1,3"},
  };
  room::NetworkView& view = master.View("Exchanger");
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    view.RPC(c.method, c.arguments);
    expected.push_back(c.recorded);
    // No frame is stepped between the call and this check, so a call that was merely queued would
    // be missing. The whole list is compared, which also catches one that ran twice.
    EXPECT_EQ(sent.calls, expected) << c.method << " did not run on the sender before RPC returned";
  }
  // Waits for at least the expected number, so that a surplus call ends the wait and shows up in
  // the comparison.
  ASSERT_TRUE(StepUntil([&] { return received.calls.size() >= expected.size(); })) << Events();
  EXPECT_EQ(received.calls, expected);
}

TEST_F(RoomServiceTest, CallsThatFitNoMarkedMethodAreDroppedAndLoggedWithTheSender) {
  // A room for three leaves a place for the raw client, which joins as player 3.
  auto [master, other] = InArena(3);
  ASSERT_FALSE(HasFatalFailure());
  CallRecorder& received = other.Get<CallRecorder>("Exchanger");
  ASSERT_TRUE(StepUntil([&] { return received.calls.size() == 1; }));
  received.calls.clear();

  // A third client that is not the game sends what the game itself refuses to send.
  RawClient rogue;
  JoinRaw(rogue, other);
  ASSERT_FALSE(HasFatalFailure());
  // The raw client is not one of the game's copies, so it has to be serviced along with them while
  // waiting.
  const auto serviced = [&](const std::function<bool()>& done) { return StepWithRaw(rogue, done); };

  struct Case {
    std::string method;
    wire::Values arguments;
    std::string logged;
  };
  // The rows fail in two ways. `Press` and `Nothing` are not marked as callable, while the others
  // name a marked method with the wrong arguments. The last row shows that a weapon needs its own
  // type: a plain 3 does not fit `Arm`, though `WeaponCode` 3 does.
  const std::vector<Case> cases = {
      {"Press", {}, "no component of the object marks it as remotely callable"},
      {"Nothing", {std::int32_t{1}}, "no component of the object marks it as remotely callable"},
      {"Hit", {1.5f}, "do not fit"},
      {"Hit", {}, "do not fit"},
      {"Arm", {std::int32_t{3}}, "do not fit"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, because `Hit` comes twice and its first line would otherwise
    // satisfy the second wait.
    LogCapture log;
    rogue.client.SendCall(1, c.method, c.arguments);
    const std::string line = "Remote call \"" + c.method + "\" from player 3 to view 1 (Exchanger) dropped";
    ASSERT_TRUE(serviced([&] { return log.Contains(line); })) << c.method << ": nothing logged";
    EXPECT_TRUE(log.Contains(c.logged)) << c.method;
  }
  // A call that fits still arrives after them, so none of them broke the receiver.
  rogue.client.SendCall(1, "Hit", {std::int32_t{9}});
  ASSERT_TRUE(serviced([&] { return !received.calls.empty(); }));
  // An exact match: had one of the refused calls run after all, its text would stand before this
  // one.
  EXPECT_EQ(received.calls, std::vector<std::string>{"Hit 9"});
}

TEST_F(RoomServiceTest, TheSenderRefusesACallNoMethodTakesAndSendsNothing) {
  auto [master, other] = InArena();
  ASSERT_FALSE(HasFatalFailure());
  CallRecorder& received = other.Get<CallRecorder>("Exchanger");
  ASSERT_TRUE(StepUntil([&] { return received.calls.size() == 1; }));
  LogCapture log;
  master.View("Exchanger").RPC("Press");
  // The text says "from this client", where a receiver's refusal names a player, so this line
  // comes from the sender's own check.
  EXPECT_TRUE(log.Contains("Remote call \"Press\" from this client to view 1 (Exchanger) dropped"));
  master.View("Exchanger").RPC("Hit", {1});
  // The start call and the valid `Hit` make two; the refused call is recorded on neither side.
  ASSERT_TRUE(StepUntil([&] { return received.calls.size() == 2; }));
  EXPECT_EQ(received.calls.back(), "Hit 1");
  EXPECT_EQ(master.Get<CallRecorder>("Exchanger").calls.back(), "Hit 1");
}

TEST_F(RoomServiceTest, TheReaderOfAStreamEndsWithTheOwnersLatestValues) {
  auto [master, other] = InArena();
  ASSERT_FALSE(HasFatalFailure());
  // At 30 updates a second not every frame's values need to be sent, so the loop below does not
  // expect the reader to see all twenty.
  master.service->SetSerializationRate(30);
  StateStreamer& written = master.Get<StateStreamer>("Tank");
  StateStreamer& read = other.Get<StateStreamer>("Tank");
  ASSERT_TRUE(master.View("Tank").IsMine());
  ASSERT_FALSE(other.View("Tank").IsMine());
  for (int i = 1; i <= 20; ++i) {
    written.position = Vector3{static_cast<float>(i), 0, -static_cast<float>(i)};
    written.count = static_cast<float>(i);
    Step();
  }
  // Nothing changes after the loop, so this also proves that the final values are sent and not
  // lost between two updates. The position is written ahead of the count in the same update, so
  // once 20 is read the position belongs to it.
  ASSERT_TRUE(StepUntil([&] { return read.count == 20; })) << "last read " << read.count;
  EXPECT_EQ(read.position, (Vector3{20, 0, -20}));
  // The owner's copy is never overwritten by what it sends.
  EXPECT_EQ(written.updatesRead, 0);
}

TEST_F(RoomServiceTest, StreamsKeepToTheirRateInRealTimeHoweverFastFramesCome) {
  auto [master, other] = InArena();
  ASSERT_FALSE(HasFatalFailure());
  master.service->SetSerializationRate(30);
  // Frames far faster than real time, as a headless run steps them: the link is not flooded.
  for (int frame = 0; frame < 6000; ++frame) {
    master.Get<StateStreamer>("Tank").count = static_cast<float>(frame);
    // The worlds are stepped directly, one after the other, and the loop waits for nothing. A
    // stream paced by frames or game time would send far more here than its rate allows.
    master.world->Step(kFrame);
    other.world->Step(kFrame);
  }
  // A call sent behind all that traffic: it arrives only if the link has survived the loop.
  master.View("Exchanger").RPC("Hit", {7});
  const CallRecorder& received = other.Get<CallRecorder>("Exchanger");
  // Also ends when the master drops out of the room, so a broken link is reported at once with its
  // events instead of after the full wait.
  ASSERT_TRUE(StepUntil([&] { return received.calls.size() == 2 || !master.service->inRoom(); })) << Events();
  EXPECT_EQ(received.calls.back(), "Hit 7") << Events();
  EXPECT_TRUE(master.service->inRoom()) << Events();
}

// Player 2 makes objects and the master watches them appear. Ids show who made what: player 2's
// own start at 2001, while the scene objects of the master start at 100, whichever client looks at
// them.
TEST_F(RoomServiceTest, NetworkedObjectsAreMadeByTemplateNameAndDestroyedOnlyByTheirOwner) {
  auto [master, other] = InArena();
  ASSERT_FALSE(HasFatalFailure());

  Object* mine = other.service->InstantiatePlayerObject("Pickup", Vector3{3, 1, 0}, Quaternion::identity());
  // Fatal, because a refused instantiation returns null and the next line reads through the
  // pointer.
  ASSERT_NE(mine, nullptr);
  const room::NetworkView& made = *mine->GetComponent<room::NetworkView>();
  EXPECT_EQ(made.viewId(), 2001);
  EXPECT_EQ(made.ownerNumber(), 2);
  ASSERT_TRUE(StepUntil([&] { return master.ViewById(2001) != nullptr; })) << Events();
  room::NetworkView& copy = *master.ViewById(2001);
  EXPECT_EQ(copy.ownerNumber(), 2);
  EXPECT_FALSE(copy.IsMine());
  EXPECT_EQ(copy.object().transform().position(), (Vector3{3, 1, 0}));

  // The next one takes the next id, and a scene object the master's range.
  Object* second = other.service->InstantiatePlayerObject("Pickup", Vector3{}, Quaternion{0, 0, 0, 0});
  // A rotation of all zeros is no valid rotation, but it must not stop the object from being made.
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetComponent<room::NetworkView>()->viewId(), 2002);
  Object* scene = master.service->InstantiateSceneObject("Pickup", Vector3{}, Quaternion::identity());
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->GetComponent<room::NetworkView>()->viewId(), 100);
  {
    LogCapture log;
    // Three refusals, each giving null: a scene object asked for by a client that is not the
    // master, a template without a view, and a template that does not exist.
    EXPECT_EQ(other.service->InstantiateSceneObject("Pickup", Vector3{}, Quaternion::identity()), nullptr);
    EXPECT_TRUE(log.Contains("only the room's master makes scene objects"));
    EXPECT_EQ(other.service->InstantiatePlayerObject("Plain", Vector3{}, Quaternion::identity()), nullptr);
    EXPECT_TRUE(log.Contains("\"Plain\" carries no NetworkView"));
    EXPECT_EQ(other.service->InstantiatePlayerObject("Missing", Vector3{}, Quaternion::identity()), nullptr);
  }

  {
    LogCapture log;
    // The master holds a copy of the object but does not own it, and being master gives it no
    // right to destroy it.
    master.service->Destroy(copy);
    EXPECT_TRUE(log.Contains("only its owner destroys view 2001"));
  }
  // Leaves time for a wrongly accepted destroy to take effect before the view is looked up again.
  StepFrames(5);
  ASSERT_NE(master.ViewById(2001), nullptr) << "a copy that is not the owner's was destroyed";
  other.service->Destroy(*mine->GetComponent<room::NetworkView>());
  ASSERT_TRUE(StepUntil([&] { return master.ViewById(2001) == nullptr && other.ViewById(2001) == nullptr; }));
  // Only the view that was named is gone; its owner's second object stays.
  EXPECT_NE(master.ViewById(2002), nullptr);
}

TEST_F(RoomServiceTest, OwnershipMovesAtOnceLocallyAndReachesTheOtherBeforeLaterCalls) {
  auto [master, other] = InArena();
  ASSERT_FALSE(HasFatalFailure());

  // The master hands the tank to player 2 and then calls: the call finds player 2 owning it.
  CallRecorder& received = other.Get<CallRecorder>("Exchanger");
  ASSERT_TRUE(StepUntil([&] { return received.calls.size() == 1; }));
  // From here on the recorder notes, with each call, whether this client owns the tank. It is set
  // after the start call, so that one leaves no entry.
  received.watched = &other.View("Tank");
  room::NetworkView& tank = master.View("Tank");
  tank.TransferOwnership(2);
  // No frame has run since the transfer, so the change is local and does not wait for the server's
  // answer.
  EXPECT_FALSE(tank.IsMine());
  EXPECT_EQ(tank.ownerNumber(), 2);
  master.View("Exchanger").RPC("Hit", {1});
  ASSERT_TRUE(StepUntil([&] { return received.calls.size() == 2; }));
  // One entry, and it is true: the transfer was sent first and has been applied by the time the
  // call runs.
  EXPECT_EQ(received.ownedWatchedAtCalls, std::vector<bool>{true});

  // A pickup, the master's for the room, is taken by the other player for itself.
  Object* pickup = master.service->InstantiateSceneObject("Pickup", Vector3{}, Quaternion::identity());
  ASSERT_NE(pickup, nullptr);
  ASSERT_TRUE(StepUntil([&] { return other.ViewById(100) != nullptr; }));
  room::NetworkView& taken = *other.ViewById(100);
  EXPECT_FALSE(taken.IsMine());
  taken.RequestOwnership();
  // Again without a step in between: the one who asks counts as the owner at once, and the master
  // learns of it in the wait below.
  EXPECT_TRUE(taken.IsMine());
  ASSERT_TRUE(StepUntil([&] { return master.ViewById(100)->ownerNumber() == 2; }));
  EXPECT_FALSE(master.ViewById(100)->IsMine());
  // Now it is player 2's to destroy.
  other.service->Destroy(taken);
  ASSERT_TRUE(StepUntil([&] { return master.ViewById(100) == nullptr; }));

  // Nobody hands on what is not theirs.
  LogCapture log;
  // The master gave the tank away above, so even handing it to itself is refused, and player 2
  // still owns it.
  master.View("Tank").TransferOwnership(1);
  EXPECT_TRUE(log.Contains("only its owner hands it on"));
  EXPECT_EQ(master.View("Tank").ownerNumber(), 2);
}

// Alone in its room, the master hands the second tank to the player 2 who never came: it is no
// longer this client's, and nothing goes to the server, which would refuse it.
TEST_F(RoomServiceTest, AViewHandedToAPlayerWhoIsNotInTheRoomLeavesThisClientOnly) {
  Peer& alone = AddPeer();
  alone.service->ConnectUsingSettings("1.1.0");
  ASSERT_TRUE(StepUntil([&] { return alone.events.Saw("connected"); })) << Events();
  // The room has places for two but only one is taken, so player 2 is a valid number with nobody
  // behind it.
  alone.service->CreateRoom(2);
  ASSERT_TRUE(StepUntil([&] { return alone.service->inRoom(); })) << Events();
  alone.service->LoadLevel("Arena");
  ASSERT_TRUE(StepUntil([&] { return Loaded(alone); })) << Events();

  LogCapture log;
  room::NetworkView& tank = alone.View("Tank");
  tank.TransferOwnership(2);
  EXPECT_FALSE(tank.IsMine());
  EXPECT_EQ(tank.ownerNumber(), 2);
  EXPECT_TRUE(log.Contains("who is not in the room; only this client knows"));
  // Gives a reply from the server time to come back and undo the change, if one had been sent for.
  StepFrames(20);
  EXPECT_EQ(tank.ownerNumber(), 2) << "the server put it back";
}

TEST_F(RoomServiceTest, MessagesSentWhileTheOtherLoadsTheLevelArriveOnceItsSceneIsReady) {
  Peer& master = AddPeer();
  Peer& other = AddPeer();
  MeetInRoom(master, other, 3);
  ASSERT_FALSE(HasFatalFailure());
  // Takes part only to count calls. It has no level to load, so it shows when the server has
  // passed everything on while the other client is still held up.
  RawClient witness;
  JoinRaw(witness, other);
  ASSERT_FALSE(HasFatalFailure());
  // A load queued before the room's keeps the other client loading until the test lets it go.
  const auto before = other.world->scenes().LoadSceneAsync("Lobby", LoadSceneMode::Additive);
  // Scene loads run in order, so the arena waits behind this one until activation is allowed.
  before->SetAllowSceneActivation(false);
  LogCapture log;

  // The master's arena calls "Hit" as it starts; more calls and a new object follow at once.
  master.service->LoadLevel("Arena");
  ASSERT_TRUE(StepUntil([&] { return Loaded(master); }));
  master.View("Exchanger").RPC("Move", {Vector3{1, 2, 3}});
  ASSERT_NE(master.service->InstantiateSceneObject("Pickup", Vector3{}, Quaternion::identity()), nullptr);
  master.ViewById(100)->RPC("Hit", {5});
  // The three are the start call, `Move` and the pickup's `Hit`. Waiting for them ensures that the
  // messages really are sent before the other client's scene is ready.
  ASSERT_TRUE(StepWithRaw(witness, [&] { return witness.calls.size() == 3; }));
  StepFrames(5);
  ASSERT_EQ(other.Find("Exchanger"), nullptr) << "the arena loaded before the test let it";

  before->SetAllowSceneActivation(true);
  // Waits for the exchanger's two calls and the pickup's one, and checks each object for null
  // first, since both appear only some frames after the load is let go.
  ASSERT_TRUE(StepUntil([&] {
    const Object* exchanger = other.Find("Exchanger");
    return exchanger && exchanger->GetComponent<CallRecorder>()->calls.size() == 2 && other.ViewById(100) &&
           !other.ViewById(100)->object().GetComponent<CallRecorder>()->calls.empty();
  })) << Events();
  const CallRecorder& exchanger = other.Get<CallRecorder>("Exchanger");
  // The order in which the master sent them, with the start call first, although all of them came
  // before the objects existed.
  EXPECT_EQ(exchanger.calls, (std::vector<std::string>{"Hit 42", "Move 1,2,3"}));
  // Holding the calls until the objects exist is not enough: they also have to wait until `Start`
  // has run on them.
  EXPECT_TRUE(exchanger.startedBeforeEveryCall);
  EXPECT_EQ(other.ViewById(100)->object().GetComponent<CallRecorder>()->calls, std::vector<std::string>{"Hit 5"});
  EXPECT_FALSE(log.Contains("dropped"));
}

TEST_F(RoomServiceTest, WhenTheMasterLeavesTheOtherBecomesMasterAndOwnsTheScenesViews) {
  auto [master, other] = InArena();
  ASSERT_FALSE(HasFatalFailure());
  // One object of each kind, since they fare differently when the master leaves: view 100 belongs
  // to the scene and passes to the new master, while 1001 is player 1's own and goes with it.
  ASSERT_NE(master.service->InstantiateSceneObject("Pickup", Vector3{}, Quaternion::identity()), nullptr);
  ASSERT_NE(master.service->InstantiatePlayerObject("Pickup", Vector3{}, Quaternion::identity()), nullptr);
  ASSERT_TRUE(StepUntil([&] { return other.ViewById(100) && other.ViewById(1001); }));
  EXPECT_FALSE(other.View("Exchanger").IsMine());

  master.service->Disconnect();
  ASSERT_TRUE(StepUntil([&] { return other.events.Saw("master 2"); })) << Events();
  EXPECT_TRUE(other.events.Saw("left 1"));
  EXPECT_TRUE(other.service->isMasterClient());
  EXPECT_TRUE(other.View("Exchanger").IsMine());
  EXPECT_TRUE(other.View("Tank").IsMine());
  ASSERT_NE(other.ViewById(100), nullptr);
  EXPECT_TRUE(other.ViewById(100)->IsMine());
  // The removal of the leaver's object may take a frame or two after the change of master is
  // reported.
  StepFrames(2);
  EXPECT_EQ(other.ViewById(1001), nullptr) << "the leaver's own object outlived it";
  EXPECT_FALSE(master.service->inRoom());
}

// A fallen enemy dies on each client by itself, so the room goes on holding its view: a new master
// must not make its own enemies over the ids of the old master's.
TEST_F(RoomServiceTest, ANewMastersSceneObjectsTakeIdsAfterThoseTheRoomHolds) {
  auto [master, other] = InArena();
  ASSERT_FALSE(HasFatalFailure());
  for (int i = 0; i < 2; ++i) ASSERT_NE(master.service->InstantiateSceneObject("Pickup", Vector3{}, Quaternion::identity()), nullptr);
  ASSERT_TRUE(StepUntil([&] { return other.ViewById(100) && other.ViewById(101); }));
  // Destroys through the world and not through the room service, so only this client loses the
  // objects and the room still lists 100 and 101.
  other.world->Destroy(other.ViewById(101)->object());
  other.world->Destroy(other.ViewById(100)->object());
  StepFrames(2);
  ASSERT_EQ(other.ViewById(100), nullptr);

  master.service->Disconnect();
  ASSERT_TRUE(StepUntil([&] { return other.service->isMasterClient(); })) << Events();
  Object* made = other.service->InstantiateSceneObject("Pickup", Vector3{}, Quaternion::identity());
  ASSERT_NE(made, nullptr);
  // Counting only the views left on this client would give 100 again; the next id has to come
  // after the highest one the room holds.
  EXPECT_EQ(made->GetComponent<room::NetworkView>()->viewId(), 102);
}

TEST_F(RoomServiceTest, ALateJoinerLoadsTheRoomsLevelAndThenGetsTheViewsMadeBeforeIt) {
  Peer& master = AddPeer();
  master.service->ConnectUsingSettings("1.1.0");
  ASSERT_TRUE(StepUntil([&] { return master.events.Saw("connected"); }));
  master.service->CreateRoom(2);
  ASSERT_TRUE(StepUntil([&] { return master.service->inRoom(); }));
  master.service->LoadLevel("Arena");
  ASSERT_TRUE(StepUntil([&] { return Loaded(master); }));
  ASSERT_NE(master.service->InstantiateSceneObject("Pickup", Vector3{0, 1, 3}, Quaternion::identity()), nullptr);

  // Added only after the level is loaded and the pickup made, so what it knows of either has to
  // come from the room.
  Peer& late = AddPeer();
  late.service->ConnectUsingSettings("1.1.0");
  ASSERT_TRUE(StepUntil([&] { return late.events.Saw("connected"); }));
  LogCapture log;
  late.service->JoinRandomRoom();
  // The late client never calls `LoadLevel` itself; joining alone must bring it the arena and then
  // the pickup.
  ASSERT_TRUE(StepUntil([&] { return late.ViewById(100) != nullptr; })) << Events();
  EXPECT_TRUE(Loaded(late));
  EXPECT_EQ(late.ViewById(100)->object().transform().position(), (Vector3{0, 1, 3}));
  EXPECT_EQ(late.ViewById(100)->ownerNumber(), 1);
  EXPECT_EQ(late.View("Exchanger").ownerNumber(), 1);
  // A view or call handled before the level was ready would find its object missing and be logged
  // as such.
  EXPECT_FALSE(log.Contains("not here"));
}

TEST_F(RoomServiceTest, AServerThatGoesAwayFailsTheConnectionOfEveryClient) {
  net::RoomServiceSettings settings;
  // A short timeout, so that both clients notice the silent server within the time the wait below
  // allows.
  settings.timeoutSeconds = 1;
  Peer& master = AddPeer(settings);
  Peer& other = AddPeer(settings);
  MeetInArena(master, other);
  ASSERT_FALSE(HasFatalFailure());
  server->Stop();
  const auto failed = [](const Peer& peer) {
    // Matches only the start of the event, because the reason behind it is not part of what is
    // tested.
    return std::any_of(peer.events.seen.begin(), peer.events.seen.end(),
                       [](const std::string& event) { return event.starts_with("connection failed: "); });
  };
  ASSERT_TRUE(StepUntil([&] { return failed(master) && failed(other); })) << Events();
  for (const Peer* peer : {&master, &other}) {
    EXPECT_FALSE(peer->service->inRoom());
    // Player numbers start at 1, so 0 means that the client has no place in a room.
    EXPECT_EQ(peer->service->localPlayerNumber(), 0);
    EXPECT_EQ(peer->service->state(), room::ClientState::Disconnected);
    // Out of a room the arena's views are this client's own again.
    EXPECT_TRUE(peer->View("Exchanger").IsMine());
  }
  // Asks through the free function, which takes no service, so it must not go on reporting a
  // connection once both copies have lost theirs.
  EXPECT_FALSE(room::IsConnected());
}

}  // namespace
}  // namespace grombolt::test

// A client that breaks the rules, speaking the wire directly: each bad message is refused and
// logged with the peer and the reason, and neither its own room's other player nor a room next
// door sees anything of it.

#include "ServerFixture.h"

namespace grombolt::rooms::test {
namespace {

using namespace wire;
using Bytes = std::vector<std::uint8_t>;

// Sets up two rooms of two clients each: the master, player 1, with the hostile client, player 2,
// and a separate pair next door that should notice nothing.
class HostileClientTest : public ServerFixture {
 protected:
  void SetUp() override {
    StartServer();
    master_ = Creator();
    // The master's own tank, and a scene object, for the hostile client to try to take.
    master_->Send(Create{1001, false, "HeroCoop", {}, {}});
    master_->Send(Create{150, true, "Healthy", {}, {}});
    hostile_ = Joiner();
    // Waits for 150, the later of the master's two objects, so that the hostile client knows the
    // scene object before it starts to misbehave.
    ASSERT_TRUE(hostile_->WaitFor<Created>([](const Created& c) { return c.view == 150; }));
    hostile_->Send(Create{2001, false, "HeroCoop", {}, {}});
    ASSERT_TRUE(master_->WaitFor<Created>());
    hostile_->Service(0);
    neighbour_ = Creator();
    // The same view id as the master's tank, in another room: ids count per room, so the two must
    // not be mixed up.
    neighbour_->Send(Create{1001, false, "HeroCoop", {}, {}});
    next_door_ = Joiner();
    ASSERT_TRUE(next_door_->WaitFor<Created>());
  }

  // What the master heard from the moment the bad message went out up to the marker sent after it.
  std::vector<Message> HeardUpToMarker(std::size_t before) {
    // A valid call on the hostile client's own view, sent after the bad message. Whatever the
    // master receives between the index taken before and this marker is put down to the bad
    // message.
    hostile_->Send(Call{2001, "Marker", {}});
    // An EXPECT and not an ASSERT, because the fatal macros return without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(master_->WaitFor<CallFrom>([](const CallFrom& c) { return c.method == "Marker"; }));
    std::vector<Message> heard(master_->received.begin() + static_cast<long>(before), master_->received.end());
    // Takes off the marker itself, which is expected to be the last message received.
    heard.pop_back();
    return heard;
  }
  // Room next door: nothing but its own traffic reached it.
  void ExpectNextDoorUntouched() {
    // Meant to be called once in a test: a second marker would raise the fixed count of three
    // below to four.
    neighbour_->Send(Call{1001, "NextDoorMarker", {}});
    ASSERT_TRUE(next_door_->WaitFor<CallFrom>());
    std::size_t created = AllOf<Created>(next_door_->received).size();
    std::string kinds;
    for (const Message& m : next_door_->received) kinds += std::string(KindName(m)) + " ";
    EXPECT_EQ(next_door_->received.size(), 3 + created) << "Welcome, JoinedRoom, the view, the marker, nothing else: " << kinds;
  }

  std::unique_ptr<WireClient> master_, hostile_, neighbour_, next_door_;
};

// Cuts bytes off the end, so the kind at the front survives and the arguments run short. The drop
// must not exceed the encoded size, or the subtraction wraps round.
Bytes Truncated(const Message& message, std::size_t drop) {
  Bytes bytes = Encode(message);
  bytes.resize(bytes.size() - drop);
  return bytes;
}

TEST_F(HostileClientTest, ForbiddenMessagesAreRefusedLoggedAndWithoutEffect) {
  struct Case {
    const char* what;
    Bytes bytes;
    // The part of the log line that follows the player and the room; the loop puts that prefix in
    // front of it.
    const char* logged;
  };
  // All 17 cases go out on one connection, so their refusals add up. The flood test further down
  // gets a client cut off with at most 25 refused messages, so a longer list here may run into
  // that limit.
  const std::vector<Case> cases{
      {"forged player object", Encode(Create{1005, false, "HeroCoop", {}, {}}), "Create of view 1005 by player 2"},
      {"object in an authored id", Encode(Create{7, false, "HeroCoop", {}, {}}), "Create of view 7"},
      {"scene object from a non-master", Encode(Create{160, true, "Healthy", {}, {}}), "Create of view 160 by player 2: scene objects are the master's"},
      {"destroy of the master's tank", Encode(Destroy{1001}), "Destroy of view 1001 by player 2, the owner is player 1"},
      {"destroy of a scene object", Encode(Destroy{150}), "Destroy of view 150 by player 2"},
      {"stream for the master's tank", Encode(Stream{1001, {Vector3{9, 9, 9}}}), "Stream of view 1001 by player 2"},
      {"taking the master's own tank", Encode(Transfer{1001, 2}), "Transfer of view 1001 to player 2 by player 2"},
      {"handing a view to a stranger", Encode(Transfer{2001, 9}), "Transfer of view 2001 to player 9, who is not in the room"},
      {"room flags from a non-master", Encode(SetRoomFlags{false, false}), "SetRoomFlags from player 2, not the master"},
      {"level load from a non-master", Encode(LoadLevel{"CoopArena9"}), "LoadLevel from player 2, not the master"},
      {"call to a view of the room next door", Encode(Call{1005, "NeedDamage", {std::int32_t{50}}}),
       "Call \"NeedDamage\" to view 1005, which the room does not have"},
      {"joining another room while in one", Encode(JoinRandom{}), "JoinRandom while in a room"},
      {"a second Hello", Encode(Hello{kProtocolVersion, "grombolt", "9.9"}), "a second Hello"},
      {"a server's message", Encode(MasterSwitched{2}), "MasterSwitched is the server's to send"},
      {"truncated call", Truncated(Call{1001, "NeedDamage", {std::int32_t{50}}}, 2), "Call: arguments cut short"},
      {"oversize packet", Bytes(2000, static_cast<std::uint8_t>(MessageKind::Call)), "message of 2000 bytes"},
      {"unknown kind", Bytes{0xEE, 1, 2, 3}, "unknown message kind 238"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken before the bad message is sent, so that everything the master gets afterwards counts
    // as its effect.
    std::size_t before = master_->received.size();
    hostile_->SendBytes(c.bytes);
    std::vector<Message> heard = HeardUpToMarker(before);
    EXPECT_TRUE(heard.empty()) << "the master heard " << heard.size() << " messages, the first a "
                               << (heard.empty() ? "" : KindName(heard.front()));
    std::string log = Log();
    // The room name comes from the hostile client's own JoinedRoom, which ties the entry to this
    // player in this room, as in "(player 2, room X): Destroy of view 150 by player 2".
    EXPECT_NE(log.find(std::string("(player 2, room ") + AllOf<JoinedRoom>(hostile_->received).at(0).room + "): " + c.logged),
              std::string::npos)
        << c.what;
  }
  EXPECT_FALSE(hostile_->disconnected) << "a few refusals are not yet abuse";
  ExpectNextDoorUntouched();
  // The master's room still works as before.
  master_->Send(Destroy{1001});
  // This also shows that the earlier attempts to destroy and to take view 1001 changed nothing,
  // since its owner can still destroy it and the other player hears of it.
  EXPECT_TRUE(hostile_->WaitFor<Destroyed>());
}

TEST_F(HostileClientTest, AMessageBeforeHelloIsRefused) {
  WireClient stranger;
  ASSERT_TRUE(stranger.Connect("127.0.0.1", server_->port()));
  stranger.Send(JoinRandom{});
  stranger.Send(Hello{kProtocolVersion, "grombolt", "1.1.0"});
  // The Welcome shows that the early message was refused without costing the stranger the
  // connection.
  ASSERT_TRUE(stranger.WaitFor<Welcome>());
  EXPECT_NE(Log().find("JoinRandom before Hello"), std::string::npos) << Log();
}

// The function builds the message for a given index, and the count is an upper limit, since
// sending stops once the server has refused the client.
struct Abuse {
  const char* name;
  std::function<Message(int)> message;
  int count;
  const char* reason;
};

void PrintTo(const Abuse& abuse, std::ostream* out) { *out << abuse.name; }

class AbusiveClientTest : public HostileClientTest, public ::testing::WithParamInterface<Abuse> {};

TEST_P(AbusiveClientTest, IsCutOffAndTheOthersGoOn) {
  const Abuse& abuse = GetParam();
  // Unreliable streams may be thinned out on the way, so the flood goes on until the server acts.
  for (int i = 0; i < abuse.count && AllOf<Refused>(hostile_->received).empty(); ++i) {
    hostile_->Send(abuse.message(i));
    // Lets the client take in the server's answers now and then, which is how the loop learns of a
    // refusal. The 25 destroys never get here, so all of them are sent before the wait below.
    if (i % 100 == 99) hostile_->Service(1);
  }
  auto refused = hostile_->WaitFor<Refused>();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->reason, abuse.reason);
  EXPECT_TRUE(hostile_->WaitDisconnected());
  auto left = master_->WaitFor<PlayerLeft>();
  ASSERT_TRUE(left);
  EXPECT_EQ(left->player, 2u);
  // All 1500 calls getting through would break this limit. It leaves room for the burst the server
  // lets pass before it acts.
  EXPECT_LE(AllOf<CallFrom>(master_->received).size() + AllOf<StreamFrom>(master_->received).size(), 1300u)
      << "the flood went on after the burst";
  EXPECT_NE(Log().find(std::string("cut off 127.0.0.1:")), std::string::npos) << Log();
  EXPECT_NE(Log().find(abuse.reason), std::string::npos) << Log();
  ExpectNextDoorUntouched();
  // The room lives on for the master, who can take a new partner.
  auto partner = Joiner();
  // Equal room names show that the newcomer took the freed place beside the master instead of
  // opening a new room.
  EXPECT_EQ(AllOf<JoinedRoom>(partner->received).at(0).room, AllOf<JoinedRoom>(master_->received).at(0).room);
}

// The calls and streams address the hostile client's own view and are valid one by one, so only
// their rate is at fault. The destroys aim at the master's tank, so each is refused and the
// smaller limit on refusals applies.
INSTANTIATE_TEST_SUITE_P(
    Floods, AbusiveClientTest,
    ::testing::Values(
        Abuse{"Calls", [](int i) -> Message { return Call{2001, "NeedShoot", {Vector2{float(i), 1}}}; }, 1500,
              "too many messages"},
        Abuse{"Streams", [](int i) -> Message { return Stream{2001, {Vector3{float(i), 0, 0}}}; }, 50'000,
              "too many messages"},
        Abuse{"RefusedDestroys", [](int) -> Message { return Destroy{1001}; }, 25, "too many refused messages"}),
    [](const ::testing::TestParamInfo<Abuse>& flood) { return std::string(flood.param.name); });

}  // namespace
}  // namespace grombolt::rooms::test

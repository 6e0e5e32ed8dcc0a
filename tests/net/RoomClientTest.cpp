// The room client against a scripted server: greeting, refusals, silence, redirects, ordering and
// what it keeps from a room it has left.

#include "net/RoomClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EventPrinter.h"
#include "FakeRoomServer.h"
#include "PollUntil.h"
#include "net/RoomNetwork.h"

namespace grombolt::net {
namespace {

using test::FakeRoomServer;

// One client and two servers share the test's thread, and what the client tells its listener is
// kept as text in lines. The members' order matters: client comes last because it is built with
// printer, and so it is destroyed first, while printer and lines still exist.
class RoomClientTest : public ::testing::Test {
 protected:
  // The printer is built before the client, so it gets the client's address here, once both exist.
  RoomClientTest() { printer.SetClient(&client); }
  // Lets the servers hear the goodbye, so that the client's end does not wait for them.
  void TearDown() override {
    client.Disconnect();
    Until([&] { return server.idle() && other.idle(); });
  }

  RoomClientSettings SettingsFor(const FakeRoomServer& to) const {
    RoomClientSettings settings;
    settings.port = to.port();
    settings.appId = "grombolt";
    settings.gameVersion = "1.1.0";
    // One second keeps the tests that wait for silence well inside the ten seconds that Until
    // allows.
    settings.timeoutSeconds = 1;
    return settings;
  }

  // Every round pumps both servers and the client, since none of them would otherwise answer the
  // others on this thread. A server local to a test is not included: the test has to pump it
  // inside its own done.
  bool Until(const std::function<bool()>& done) {
    return test::PollUntil(
        [&] {
          server.Pump();
          other.Pump();
          client.Service();
        },
        done);
  }
  // Looks through all lines, so it also succeeds for one that came earlier.
  bool UntilLine(const std::string& line) {
    const bool seen = Until([&] { return std::find(lines.begin(), lines.end(), line) != lines.end(); });
    if (!seen) ADD_FAILURE() << "no \"" << line << "\" in " << ::testing::PrintToString(lines);
    return seen;
  }
  bool UntilFailure(const std::string& prefix) {
    // Only the last line counts: a failure followed by another event would not be found.
    const bool seen = Until([&] { return !lines.empty() && lines.back().starts_with(prefix); });
    if (!seen) ADD_FAILURE() << "no \"" << prefix << "…\" in " << ::testing::PrintToString(lines);
    return seen;
  }
  void Connect() {
    client.Connect(SettingsFor(server));
    ASSERT_TRUE(UntilLine("connected"));
  }
  void Join(const wire::JoinedRoom& joined) {
    Connect();
    client.JoinRandom();
    // The two messages are the Hello and the request to join, so what a test sends after Join
    // starts at received[2].
    ASSERT_TRUE(Until([&] { return server.received.size() == 2; }));
    server.Send(joined);
    ASSERT_TRUE(Until([&] { return client.state() == ClientState::Joined; }));
  }

  FakeRoomServer server;
  FakeRoomServer other;  // where a redirect leads
  std::vector<std::string> lines;
  roomsclient::EventPrinter printer{[this](const std::string& line) { lines.push_back(line); }};
  RoomClient client{printer};
};

// The client is player 2 and player 1 is the master, which the printer shows as "joined room r1 as
// 2 (master 1)".
const wire::JoinedRoom kRoomOfTwo{"r1", 2, 1, 2, true, true, {1, 2}, ""};

TEST_F(RoomClientTest, GreetsWithItsApplicationAndVersionAndIsConnectedOnWelcome) {
  client.Connect(SettingsFor(server));
  // Connect returns before anything has been exchanged; the state moves on only while Until pumps.
  EXPECT_EQ(client.state(), ClientState::Connecting);
  ASSERT_TRUE(UntilLine("connected"));
  EXPECT_EQ(client.state(), ClientState::ConnectedToMaster);
  ASSERT_EQ(server.received.size(), 1u);
  const auto* hello = std::get_if<wire::Hello>(&server.received[0]);
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(hello->protocolVersion, wire::kProtocolVersion);
  EXPECT_EQ(hello->appId, "grombolt");
  EXPECT_EQ(hello->gameVersion, "1.1.0");
}

TEST_F(RoomClientTest, ARefusalEndsTheConnectionWithTheServersReason) {
  server.welcome = false;
  client.Connect(SettingsFor(server));
  // The Hello has to arrive first, because Send needs a client to send to.
  ASSERT_TRUE(Until([&] { return !server.received.empty(); }));
  server.Send(wire::Refused{"game version 1.0.0 is not served here"});
  ASSERT_TRUE(UntilFailure("connecting failed"));
  EXPECT_EQ(lines.back(), "connecting failed: game version 1.0.0 is not served here");
  EXPECT_EQ(client.state(), ClientState::Disconnected);
}

TEST_F(RoomClientTest, ACutOffAfterTheWelcomeIsAConnectionFailure) {
  Join(kRoomOfTwo);
  server.Send(wire::Refused{"too many refused messages"});
  // The same Refused message reads "connecting failed" before the Welcome and "connection failed"
  // after it.
  ASSERT_TRUE(UntilFailure("connection failed"));
  EXPECT_EQ(lines.back(), "connection failed: too many refused messages");
  EXPECT_EQ(client.state(), ClientState::Disconnected);
  EXPECT_FALSE(client.isMasterClient());
  // The room had players 1 and 2, so an empty list shows that the client forgot the room along
  // with the connection.
  EXPECT_TRUE(client.room().players.empty());
}

TEST_F(RoomClientTest, AServerThatNeverWelcomesFailsTheConnecting) {
  server.welcome = false;
  client.Connect(SettingsFor(server));
  ASSERT_TRUE(UntilFailure("connecting failed"));
  // The whole list is compared: there is one failure, and no "connected" before it, although the
  // server did take the connection.
  EXPECT_EQ(lines, std::vector<std::string>{"connecting failed: 127.0.0.1:" + std::to_string(server.port()) +
                                            " did not answer"});
}

TEST_F(RoomClientTest, NoServerAtThePortFailsTheConnecting) {
  // Taken before Vanish, because port() reads the host that Vanish destroys.
  RoomClientSettings settings = SettingsFor(server);
  server.Vanish();
  client.Connect(settings);
  ASSERT_TRUE(UntilFailure("connecting failed"));
  EXPECT_EQ(client.state(), ClientState::Disconnected);
}

TEST_F(RoomClientTest, ADeadServerFailsTheConnectionOfAJoinedClient) {
  Join(kRoomOfTwo);
  const std::string address = "127.0.0.1:" + std::to_string(server.port());
  server.Vanish();
  ASSERT_TRUE(UntilFailure("connection failed"));
  EXPECT_EQ(lines.back(), "connection failed: lost the connection to " + address);
  EXPECT_EQ(client.state(), ClientState::Disconnected);
}

// Times on ENet's millisecond clock, which wraps.
TEST(RoomLinkSilence, CountsFromTheLastAcknowledgementOrTheWelcome) {
  constexpr std::uint32_t kTimeout = 4000;
  // Above 2^31 on purpose: 0 - kNow wraps to 1,500,792,646, so by wrapping distance alone a
  // lastReceive of 0, nothing received yet, would seem to lie after the Welcome.
  constexpr std::uint32_t kNow = 2'794'174'650u;
  struct Case {
    const char* what;
    std::uint32_t now, lastReceive, readySince;
    bool silent;
  };
  const Case cases[] = {
      // Over a reordering link the Welcome can come before any acknowledgement.
      {"nothing acknowledged yet, ready just now", kNow, 0, kNow - 10, false},
      {"nothing acknowledged since the Welcome a time-out ago", kNow, 0, kNow - kTimeout, true},
      {"acknowledged a moment ago", kNow, kNow - 100, kNow - 60'000, false},
      {"nothing acknowledged for a time-out", kNow, kNow - kTimeout, kNow - 60'000, true},
      {"across the clock's wrap", 50, 0xFFFF'FF00u, 0xFFFF'0000u, false},
  };
  // Silence runs from the later of the two times, and exactly kTimeout already counts as silent.
  // In the last case the clock wrapped 256 ms after lastReceive and now stands at 50, which makes
  // 306 ms, far below 4000.
  for (const Case& c : cases) {
    EXPECT_EQ(RoomNetwork::SilentFor(kTimeout, c.now, c.lastReceive, c.readySince), c.silent) << c.what;
  }
}

// A redirect is followed out of sight: the listener hears of the room it ends in and nothing else.
TEST_F(RoomClientTest, ARedirectToARoomJoinsItOnTheOtherServer) {
  Connect();
  client.JoinRandom();
  ASSERT_TRUE(Until([&] { return server.received.size() == 2; }));
  server.Send(wire::Redirect{"127.0.0.1", other.port(), "far-room", 2});
  // The client greets the second server afresh, and that server's own Welcome lets it go on to the
  // join, so two messages arrive here as well.
  ASSERT_TRUE(Until([&] { return other.received.size() == 2; }));
  ASSERT_TRUE(std::holds_alternative<wire::Hello>(other.received[0]));
  const auto* join = std::get_if<wire::JoinRoom>(&other.received[1]);
  ASSERT_NE(join, nullptr);
  EXPECT_EQ(join->room, "far-room");
  // To the caller the move is still one join under way, not a new connection.
  EXPECT_EQ(client.state(), ClientState::Joining);

  other.Send(wire::JoinedRoom{"far-room", 2, 1, 2, true, true, {1, 2}, ""});
  ASSERT_TRUE(UntilLine("joined room far-room as 2 (master 1)"));
  EXPECT_EQ(lines, (std::vector<std::string>{"connected", "joined room far-room as 2 (master 1)"}));
  ASSERT_TRUE(Until([&] { return server.disconnections == 1; })) << "the first server was not told goodbye";
}

TEST_F(RoomClientTest, ARedirectWithNoRoomCreatesOneAsTheClientAskedFor) {
  Connect();
  client.CreateRoom(4, false, true);
  ASSERT_TRUE(Until([&] { return server.received.size() == 2; }));
  server.Send(wire::Redirect{"", other.port(), "", 4});
  ASSERT_TRUE(Until([&] { return other.received.size() == 2; }));
  const auto* create = std::get_if<wire::CreateRoom>(&other.received[1]);
  ASSERT_NE(create, nullptr);
  // The redirect carries only the 4; visible and open must come from the client's own CreateRoom
  // call, which it has to remember across the move.
  EXPECT_EQ(create->maxPlayers, 4);
  EXPECT_FALSE(create->visible);
  EXPECT_TRUE(create->open);
}

// A server's own workers redirect with no host: the client stays on the host it was sent to.
TEST_F(RoomClientTest, ARedirectWithNoHostStaysOnTheHostOfTheServerThatSentIt) {
  FakeRoomServer worker("127.0.0.2");
  FakeRoomServer far("127.0.0.2");
  Connect();
  client.JoinRandom();
  ASSERT_TRUE(Until([&] { return server.received.size() == 2; }));
  server.Send(wire::Redirect{"127.0.0.2", far.port(), "", 2});
  ASSERT_TRUE(Until([&] { far.Pump(); return far.received.size() == 2; }));
  far.Send(wire::Redirect{"", worker.port(), "", 2});
  ASSERT_TRUE(Until([&] { far.Pump(), worker.Pump(); return worker.received.size() == 2; }));
  EXPECT_TRUE(std::holds_alternative<wire::CreateRoom>(worker.received[1]));
  // The worker is destroyed at the end of this body, before TearDown, so the goodbye has to be
  // heard here.
  client.Disconnect();
  Until([&] { worker.Pump(); return worker.idle(); });
}

TEST_F(RoomClientTest, ARedirectToNobodyFailsTheConnecting) {
  Connect();
  client.JoinRandom();
  ASSERT_TRUE(Until([&] { return server.received.size() == 2; }));
  // Read while the host still exists; afterwards the port belongs to nobody.
  const std::uint16_t deadPort = other.port();
  other.Vanish();
  server.Send(wire::Redirect{"127.0.0.1", deadPort, "far-room", 2});
  // The listener has already heard "connected", yet a failed move is reported as a failure to
  // connect, since the client was connecting again.
  ASSERT_TRUE(UntilFailure("connecting failed"));
  EXPECT_EQ(client.state(), ClientState::Disconnected);
}

TEST_F(RoomClientTest, ReliableMessagesKeepTheirOrderBothWays) {
  Join(kRoomOfTwo);
  for (int i = 0; i < 50; ++i) server.Send(wire::CallFrom{1, 1001, "NeedDamage", {i}});
  for (int i = 0; i < 50; ++i) client.SendCall(2001, "NeedShoot", {wire::Vector2{float(i), 1}});
  // 52 on each side is the 50 calls after two earlier entries: "connected" and "joined room" in
  // lines, the Hello and the join request in received. Call 7 is therefore at index 9. Both
  // batches are sent before any pumping, so they are under way together.
  ASSERT_TRUE(Until([&] { return lines.size() == 52 && server.received.size() == 52; }));
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(lines[2 + i], "call from 1 view 1001 NeedDamage i:" + std::to_string(i));
    const auto* call = std::get_if<wire::Call>(&server.received[2 + i]);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(std::get<wire::Vector2>(call->arguments.at(0)).x, float(i));
  }
}

TEST_F(RoomClientTest, JoiningARoomWhoseLevelIsLoadedLoadsItBeforeTheRoomsViews) {
  wire::JoinedRoom joined = kRoomOfTwo;
  joined.level = "Arena2";
  Join(joined);
  server.Send(wire::Created{1, 5, true, "Healthy", {1, 2, 3}, {0, 0, 0, 1}});
  ASSERT_TRUE(UntilLine("created 5 Healthy scene at 1,2,3 owner 1"));
  // The level's name came inside JoinedRoom, and its loading is reported after the join and before
  // the first view.
  EXPECT_EQ(lines, (std::vector<std::string>{"connected", "joined room r1 as 2 (master 1)", "load Arena2",
                                             "created 5 Healthy scene at 1,2,3 owner 1"}));
}

TEST_F(RoomClientTest, TheRoomsPlayersAndMasterFollowItsEvents) {
  Join(wire::JoinedRoom{"r1", 1, 1, 2, true, true, {1}, ""});
  EXPECT_TRUE(client.isMasterClient());
  server.Send(wire::PlayerEntered{2});
  server.Send(wire::PlayerLeft{1});
  server.Send(wire::MasterSwitched{2});
  // Waiting for the last of the three is enough, because they arrive in order. The players go from
  // {1} to {1, 2} to {2}.
  ASSERT_TRUE(UntilLine("master switched 2"));
  EXPECT_EQ(client.room().players, std::vector<wire::PlayerNumber>{2});
  EXPECT_FALSE(client.isMasterClient());
}

TEST_F(RoomClientTest, NothingOfARoomLeftReachesTheListener) {
  Join(kRoomOfTwo);
  client.LeaveRoom();
  EXPECT_EQ(client.state(), ClientState::Leaving);
  // Hello, join and leave: from here on the server knows that the client is going.
  ASSERT_TRUE(Until([&] { return server.received.size() == 3; }));
  ASSERT_TRUE(std::holds_alternative<wire::LeaveRoom>(server.received.back()));
  // What the old room said before the server saw the leave.
  server.Send(wire::CallFrom{1, 1001, "NeedShoot", {}});
  server.Send(wire::StreamFrom{1, 1001, {1.0f}});
  server.Send(wire::PlayerLeft{1});
  ASSERT_TRUE(UntilLine("left room"));
  EXPECT_EQ(client.state(), ClientState::ConnectedToMaster);

  client.JoinRandom();
  ASSERT_TRUE(Until([&] { return server.received.size() == 4; }));
  server.Send(wire::JoinedRoom{"r2", 3, 3, 2, true, true, {3}, ""});
  // Calls get through again once the client is in a new room, so what was held back belonged to
  // the old one.
  server.Send(wire::CallFrom{3, 3001, "Go", {}});
  ASSERT_TRUE(UntilLine("call from 3 view 3001 Go"));
  EXPECT_EQ(lines, (std::vector<std::string>{"connected", "joined room r1 as 2 (master 1)", "left room",
                                             "joined room r2 as 3 (master 3)", "call from 3 view 3001 Go"}));
}

TEST_F(RoomClientTest, NothingOfAConnectionEndedArrivesAfterDisconnect) {
  Join(kRoomOfTwo);
  // The loop below pumps only the server, unlike Until, so the acknowledgement it waits for comes
  // without any call of Service() here.
  server.Send(wire::PlayerLeft{1});
  // Arrived at the client, waiting for a Service() that comes only after the disconnect.
  while (!server.delivered()) server.Pump();
  client.Disconnect();
  EXPECT_EQ(client.state(), ClientState::Disconnected);
  // Until calls Service() on every round, so a PlayerLeft still kept in the client would reach
  // lines before the comparison below.
  ASSERT_TRUE(Until([&] { return server.disconnections == 1; }));
  EXPECT_EQ(lines, (std::vector<std::string>{"connected", "joined room r1 as 2 (master 1)"}));
}

}  // namespace
}  // namespace grombolt::net

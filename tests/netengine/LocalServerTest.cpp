// The room service with no room server configured, or before it has connected.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "RoomWorlds.h"
#include "engine/ContentError.h"
#include "engine/Log.h"

namespace grombolt::test {
namespace {

bool UdpPortFree(std::uint16_t port) {
  const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(port);
  const bool free = ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(socket);
  return free;
}

// A UDP port that nothing holds at the moment, with the few after it that the game moves on to,
// standing in for the game's default one so that parallel test runs never share it. It is drawn
// below the system's range of ports for unnamed sockets, where every other test's clients and
// servers get theirs, so that none of them takes one of these meanwhile.
std::uint16_t FreeUdpPort() {
  // Seeded from the system's random source, so that test processes started together draw different
  // ports.
  std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> below(20000, 32000);
  for (;;) {
    const auto port = static_cast<std::uint16_t>(below(random));
    bool free = true;
    // Tests four ports in a row and stops at the first one taken: a draw of 25000 needs 25000 to
    // 25003 free. The highest draw, 32000, reaches 32003, well inside 16 bits.
    for (std::uint16_t next = port; free && next < port + 4; ++next) free = UdpPortFree(next);
    if (free) return port;
  }
}

using LocalServerTest = RoomWorldsTest;
using UnconnectedServiceTest = RoomWorldsTest;

// Both copies get the same port and no server runs beforehand. The log then has to show the first
// starting one and the second using it, and the shared room proves that they reached the same
// server.
TEST_F(LocalServerTest, TheFirstCopyStartsAServerInsideItselfAndTheSecondFindsIt) {
  net::RoomServiceSettings settings;
  settings.localPort = FreeUdpPort();
  settings.probeSeconds = 0.5f;
  const std::string port = std::to_string(settings.localPort);
  // The port in the folder's name keeps runs in parallel out of each other's logs.
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("grombolt-netengine-" + port);
  std::filesystem::create_directories(data);
  Peer& first = AddPeer(settings, data);
  Peer& second = AddPeer(settings);
  LogCapture log;
  MeetInRoom(first, second);
  // A fatal assertion inside a helper only returns from that helper, so the test has to ask for it
  // and stop here itself.
  ASSERT_FALSE(HasFatalFailure());
  const std::filesystem::path serverLog = data / "room-server.log";
  EXPECT_TRUE(log.Contains("Room service: no room server answered on this machine; using the one started inside the game, "
                           "listening on all interfaces at port " + port + ", its log in " + serverLog.string()));
  // Read while both copies are still alive, so the line must have reached the file by now and not
  // only when the server shuts down.
  std::ifstream logged(serverLog);
  const std::string text((std::istreambuf_iterator<char>(logged)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("room server inside the game up, its workers on UDP ports " + port), std::string::npos) << text;

  EXPECT_TRUE(log.Contains("Room service: using the room server on this machine at 127.0.0.1:" + port));
  // Two players in the second copy's list means that the copies share a room; each in a room of
  // its own would give 1.
  EXPECT_EQ(second.service->players().size(), 2u);
  // The copies go before the folder, because the server inside the first one logs into it. `first`
  // and `second` refer to nothing after this line.
  peers.clear();
  std::filesystem::remove_all(data);
}

TEST_F(LocalServerTest, APortSomethingElseHoldsSendsBothCopiesToTheNextOne) {
  net::RoomServiceSettings settings;
  settings.localPort = FreeUdpPort();
  settings.probeSeconds = 0.3f;
  // Something that is not a room server holds the first port and never answers.
  const int squatter = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  address.sin_port = htons(settings.localPort);
  // Bound before either copy exists, so both find the port taken from the start. Holding it on all
  // interfaces collides with a server that wants to listen on all of them.
  ASSERT_EQ(::bind(squatter, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  Peer& first = AddPeer(settings);
  Peer& second = AddPeer(settings);
  LogCapture log;
  MeetInRoom(first, second);
  ::close(squatter);
  // Checked only after the squatter is closed, so that a failed meeting does not leave the socket
  // open for the tests that follow.
  ASSERT_FALSE(HasFatalFailure());
  // With 25000 held, both copies must settle on 25001, which `FreeUdpPort` found free along with
  // the first port.
  const std::string next = std::to_string(settings.localPort + 1);
  EXPECT_TRUE(log.Contains("listening on all interfaces at port " + next)) << "the first copy did not move on";
  EXPECT_TRUE(log.Contains("using the room server on this machine at 127.0.0.1:" + next));
}

// A server elsewhere on the network, at an address of its own (127.0.0.2 stands for another machine):
// the copy that finds none on this machine asks the network before it starts its own.
TEST_F(LocalServerTest, WithNoneOnThisMachineACopyFindsTheServerOnTheNetwork) {
  rooms::ServerSettings elsewhere;
  elsewhere.bind = "127.0.0.2";
  elsewhere.port = FreeUdpPort();
  elsewhere.name = "elsewhere";
  rooms::RoomServer lanServer(elsewhere);
  std::string error;
  ASSERT_TRUE(lanServer.Start(error)) << error;
  net::RoomServiceSettings settings;
  // The search target below is an address without a port, so the server can be found only if it
  // sits on the port that the copies are set to.
  settings.localPort = elsewhere.port;
  settings.probeSeconds = 0.3f;
  settings.lanSearchTarget = "127.0.0.2";
  Peer& first = AddPeer(settings);
  Peer& second = AddPeer(settings);
  LogCapture log;
  MeetInRoom(first, second);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(log.Contains("Room service: using the room server found on the local network at 127.0.0.2:" +
                           std::to_string(elsewhere.port)));
  // Covers both copies, since the capture began before either of them connected. Starting a server
  // of its own would also let them meet, so the meeting alone does not prove the search.
  EXPECT_FALSE(log.Contains("started inside the game")) << "a copy started its own server";
}

TEST_F(UnconnectedServiceTest, AStoredServerThatIsNotHostAndPortFailsTheConnectionAndSaysWhy) {
  Peer& peer = AddPeer();
  // A host without a colon and port. The parser's message for it is expected below behind the name
  // of the setting it came from.
  peer.world->prefs().SetString("roomServer", "localhost");
  LogCapture log;
  peer.service->ConnectUsingSettings("1.1.0");
  // The failure is known during the call but reported from a later frame, so a listener is not
  // called back while still inside its own call to connect.
  EXPECT_TRUE(peer.events.seen.empty()) << "reported inside the call";
  StepFrames(2);
  // Comparing the whole list also shows that the failure is reported once and that no other event
  // comes with it.
  EXPECT_EQ(peer.events.seen, std::vector<std::string>{"failed to connect: the stored setting \"roomServer\": "
                                                       "\"localhost\" is not HOST:PORT"});
  EXPECT_TRUE(log.Contains("[error] Room service: the stored setting \"roomServer\""));
  EXPECT_EQ(peer.service->state(), room::ClientState::Disconnected);
}

TEST_F(UnconnectedServiceTest, ViewsAuthoredInALevelKeepTheirIdsUniqueAndBelowTheRuntimeRange) {
  Peer& peer = AddPeer();
  {
    LogCapture log;
    peer.world->scenes().LoadNow("SameViewTwice");
    EXPECT_TRUE(log.Contains("Room service: Second has the authoredId 5 of view 5 (First); it is not networked"));
    // The view that had the id first keeps it; the later one loses its networking instead of
    // replacing it.
    EXPECT_EQ(peer.ViewById(5), &peer.View("First"));
  }
  try {
    peer.world->scenes().LoadNow("ViewOutOfRange");
    // Reached only if the load did not throw. Ids made at run time begin at 100, so an authored
    // 100 could clash with the first object the room's master makes.
    ADD_FAILURE() << "an authored id of 100 was taken";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.objectPath(), "Spawner");
    EXPECT_EQ(e.field(), "authoredId");
  }
  // Matchmaking before the connection is refused aloud rather than left waiting.
  LogCapture log;
  peer.service->JoinRandomRoom();
  EXPECT_TRUE(log.Contains("JoinRandomRoom needs a connection to the server and no room; ignored"));
}

TEST(ServerAddressTest, ReadsHostAndPortAndSaysWhatIsWrongWithEverythingElse) {
  struct Case {
    std::string text;
    std::string host;
    int port;
    std::string error;
  };
  // The ports sit on the edges of the range: 1 is taken while 0 and 65536 are refused. `40810x`
  // shows that the number must run to the end of the text, and `-1` that a sign does not wrap
  // round into a valid port.
  const std::vector<Case> cases = {
      {"127.0.0.1:40810", "127.0.0.1", 40810, ""},
      {"rooms.example.org:1", "rooms.example.org", 1, ""},
      {"localhost", "", 0, "\"localhost\" is not HOST:PORT"},
      {":40810", "", 0, "\":40810\" does not start with a host name or IPv4 address"},
      {"a b:40810", "", 0, "\"a b:40810\" does not start with a host name or IPv4 address"},
      {"host:", "", 0, "\"host:\" has no port from 1 to 65535 after the colon"},
      {"host:0", "", 0, "\"host:0\" has no port from 1 to 65535 after the colon"},
      {"host:65536", "", 0, "\"host:65536\" has no port from 1 to 65535 after the colon"},
      {"host:40810x", "", 0, "\"host:40810x\" has no port from 1 to 65535 after the colon"},
      {"host:-1", "", 0, "\"host:-1\" has no port from 1 to 65535 after the colon"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Success and failure must agree in both results: an address comes with an empty error, and a
    // message comes with no address. The error string is new for each case, so no message carries
    // over from the one before.
    const std::optional<net::ServerAddress> address = net::ServerAddress::Parse(c.text, error);
    EXPECT_EQ(error, c.error) << c.text;
    if (!c.error.empty()) {
      EXPECT_FALSE(address) << c.text;
      continue;
    }
    // Fatal, because the lines below read through the optional, which must not be empty there.
    ASSERT_TRUE(address) << c.text;
    EXPECT_EQ(address->host, c.host);
    EXPECT_EQ(address->port, c.port);
  }
}

}  // namespace
}  // namespace grombolt::test

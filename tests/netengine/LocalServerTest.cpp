// With no room server configured, copies of the game on one machine still meet.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "RoomWorlds.h"
#include "engine/Log.h"

namespace grombolt::test {
namespace {

// A UDP port nothing holds at the moment, standing in for the game's default one so that parallel
// test runs never share it.
std::uint16_t FreeUdpPort() {
  const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  socklen_t length = sizeof address;
  ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(socket);
  return ntohs(address.sin_port);
}

using LocalServerTest = RoomWorldsTest;

TEST_F(LocalServerTest, TheFirstCopyStartsAServerInsideItselfAndTheSecondFindsIt) {
  net::RoomServiceSettings settings;
  settings.localPort = FreeUdpPort();
  settings.probeSeconds = 0.5f;
  const std::string port = std::to_string(settings.localPort);
  Peer& first = AddPeer(settings);
  Peer& second = AddPeer(settings);
  LogCapture log;
  MeetInRoom(first, second);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(log.Contains("Room service: no room server answered on this machine; using the one started inside the game, "
                           "listening on all interfaces at port " + port));
  EXPECT_TRUE(log.Contains("Room service: using the room server on this machine at 127.0.0.1:" + port));
  EXPECT_EQ(second.service->players().size(), 2u);
}

TEST_F(LocalServerTest, AStoredServerThatIsNotHostAndPortFailsTheConnectionAndSaysWhy) {
  Peer& peer = AddPeer();
  peer.world->prefs().SetString("roomServer", "localhost");
  LogCapture log;
  peer.service->ConnectUsingSettings("1.1.0");
  EXPECT_TRUE(peer.events.seen.empty()) << "reported inside the call";
  StepFrames(2);
  EXPECT_EQ(peer.events.seen, std::vector<std::string>{"failed to connect: the stored setting \"roomServer\": "
                                                       "\"localhost\" is not HOST:PORT"});
  EXPECT_TRUE(log.Contains("[error] Room service: the stored setting \"roomServer\""));
  EXPECT_EQ(peer.service->state(), room::ClientState::Disconnected);
}

TEST(ServerAddressTest, ReadsHostAndPortAndSaysWhatIsWrongWithEverythingElse) {
  struct Case {
    std::string text;
    std::string host;
    int port;
    std::string error;
  };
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
    const std::optional<net::ServerAddress> address = net::ServerAddress::Parse(c.text, error);
    EXPECT_EQ(error, c.error) << c.text;
    if (!c.error.empty()) {
      EXPECT_FALSE(address) << c.text;
      continue;
    }
    ASSERT_TRUE(address) << c.text;
    EXPECT_EQ(address->host, c.host);
    EXPECT_EQ(address->port, c.port);
  }
}

}  // namespace
}  // namespace grombolt::test

// Two grombolt-rooms processes sharing a real Redis as their directory: clients that came to
// different servers meet, new rooms go to the less loaded server, and a dead server's rooms leave.

#include <gtest/gtest.h>

#include <filesystem>

#include "ChildProcess.h"
#include "WireClient.h"

namespace grombolt::rooms::test {
namespace {

using namespace wire;
using std::chrono::milliseconds;

class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(GROMBOLT_REDIS_SERVER)) GTEST_SKIP() << "no redis-server at " << GROMBOLT_REDIS_SERVER;
    data_ = std::filesystem::temp_directory_path() / ("grombolt-directory-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data_);
    std::uint16_t redisPort = FreeTcpPort();
    redis_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        GROMBOLT_REDIS_SERVER, "--port", std::to_string(redisPort), "--bind", "127.0.0.1", "--save", "",
        "--appendonly", "no", "--dir", data_.string()});
    ASSERT_TRUE(redis_->WaitForLine("Ready to accept connections", milliseconds(10'000))) << "redis-server did not start";
    url_ = "redis://127.0.0.1:" + std::to_string(redisPort);
    for (int i = 0; i < 2; ++i) StartServer(i);
  }
  void TearDown() override {
    servers_.clear();
    redis_.reset();
    if (!data_.empty()) std::filesystem::remove_all(data_);
  }

  void StartServer(int i) {
    auto server = std::make_unique<ChildProcess>(std::vector<std::string>{
        GROMBOLT_ROOMS_SERVER, "--port", "0", "--bind", "127.0.0.1", "--workers", "1", "--max-clients", std::to_string(maxClients_),
        "--name", "rooms-" + std::to_string(i), "--directory", url_, "--public-host", "127.0.0.1"});
    auto line = server->WaitForLine("grombolt-rooms listening on 127.0.0.1:", milliseconds(10'000));
    ASSERT_TRUE(line) << "rooms-" << i << " did not start";
    ports_[i] = static_cast<std::uint16_t>(std::stoi(line->substr(line->rfind(':') + 1)));
    servers_.push_back(std::move(server));
  }

  // Asks `ask` until the directory has caught up and the answer is a `Want`, or 10 s pass.
  template <class Want>
  std::optional<Want> AskUntil(WireClient& client, const Message& ask = JoinRandom{}) {
    for (auto until = std::chrono::steady_clock::now() + milliseconds(10'000); std::chrono::steady_clock::now() < until;) {
      client.Send(ask);
      std::optional<Message> answer = client.WaitForMatchmaking();
      if (answer && std::holds_alternative<Want>(*answer)) return std::get<Want>(*answer);
      if (answer && std::holds_alternative<JoinedRoom>(*answer)) client.Send(LeaveRoom{});
      client.Service(100);
    }
    return std::nullopt;
  }

  int maxClients_ = 10;  // small, so that a few clients make a server clearly busier than another
  std::filesystem::path data_;
  std::string url_;
  std::unique_ptr<ChildProcess> redis_;
  std::vector<std::unique_ptr<ChildProcess>> servers_;
  std::uint16_t ports_[2] = {};
};

TEST_F(DirectoryTest, ClientsOfDifferentServersMeetInOneRoom) {
  WireClient first, second;
  ASSERT_TRUE(first.Join("127.0.0.1", ports_[0]));
  auto made = first.EnterAnyRoom();
  ASSERT_TRUE(made);

  ASSERT_TRUE(second.Join("127.0.0.1", ports_[1]));
  auto redirect = AskUntil<Redirect>(second);
  ASSERT_TRUE(redirect) << "the second server never learnt of the first one's room";
  EXPECT_EQ(redirect->port, ports_[0]);
  EXPECT_EQ(redirect->room, made->room);
  second.Disconnect();
  ASSERT_TRUE(second.Join(redirect->host, redirect->port));
  second.Send(JoinRoom{redirect->room});
  auto joined = second.WaitFor<JoinedRoom>();
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->room, made->room);
  EXPECT_EQ(joined->you, 2u);
  EXPECT_TRUE(first.WaitFor<PlayerEntered>());
  second.Send(Call{1, "Hello", {}});
  EXPECT_TRUE(first.WaitFor<CallFrom>());
}

// Servers so large that a few clients never make one clearly busier: every room stays where it is made.
class LargeDirectoryTest : public DirectoryTest {
 protected:
  LargeDirectoryTest() { maxClients_ = 1000; }
};

TEST_F(LargeDirectoryTest, AnApplicationIdCannotForgeAListing) {
  // A client's application id, with the line and field breaks of the listing, is published before
  // an honest room: the listing must survive it, and nobody else be sent to the forged room.
  WireClient forger, honest, seeker;
  forger.appId = "grombolt\n" + std::string("grombolt ") + "ffff 40810 2\nx";
  ASSERT_TRUE(forger.Join("127.0.0.1", ports_[0]));
  auto forged = forger.EnterAnyRoom();
  ASSERT_TRUE(forged);
  ASSERT_TRUE(honest.Join("127.0.0.1", ports_[0]));
  auto made = honest.EnterAnyRoom();
  ASSERT_TRUE(made);
  ASSERT_NE(made->room, forged->room);

  ASSERT_TRUE(seeker.Join("127.0.0.1", ports_[1]));
  auto redirect = AskUntil<Redirect>(seeker);
  ASSERT_TRUE(redirect) << "the listing was spoilt";
  EXPECT_EQ(redirect->room, made->room);
  EXPECT_EQ(redirect->port, ports_[0]);
}

TEST_F(DirectoryTest, ANewRoomGoesToTheLessLoadedServer) {
  WireClient a, b, c;
  for (WireClient* client : {&a, &b}) {
    ASSERT_TRUE(client->Join("127.0.0.1", ports_[0]));
    ASSERT_TRUE(client->EnterAnyRoom());
  }
  // Two of the first server's ten places are taken, none of the second's.
  ASSERT_TRUE(c.Join("127.0.0.1", ports_[0]));
  auto redirect = AskUntil<Redirect>(c, CreateRoom{2, true, true});
  ASSERT_TRUE(redirect) << "the first server kept every new room";
  EXPECT_EQ(redirect->port, ports_[1]);
  EXPECT_TRUE(redirect->room.empty());
}

TEST_F(DirectoryTest, ADeadServersRoomsLeaveTheDirectory) {
  WireClient first, second;
  ASSERT_TRUE(first.Join("127.0.0.1", ports_[0]));
  ASSERT_TRUE(first.EnterAnyRoom());
  ASSERT_TRUE(second.Join("127.0.0.1", ports_[1]));
  ASSERT_TRUE(AskUntil<Redirect>(second));
  servers_[0]->Kill();
  EXPECT_TRUE(AskUntil<JoinRandomFailed>(second)) << "the dead server's room is still offered";
}

}  // namespace
}  // namespace grombolt::rooms::test

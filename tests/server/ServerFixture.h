/*
 * Gives each test its own server and the clients to talk to it. A derived fixture calls
 * StartServer from its SetUp, and the client helpers rely on that because they ask the running
 * server for its port. TearDown stops the server and removes its log.
 */
#pragma once

// A room server run in-process on a free loopback port, logging to a file of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "WireClient.h"
#include "server/RoomServer.h"

namespace grombolt::rooms::test {

class ServerFixture : public ::testing::Test {
 protected:
  void StartServer(int workers = 1) {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Names of parameterised tests contain slashes, which would be read as directories in the
    // path.
    std::replace(test.begin(), test.end(), '/', '-');
    logPath_ = std::filesystem::temp_directory_path() /
               ("grombolt-rooms-test-" + std::to_string(::getpid()) + "-" + test + ".log");
    std::filesystem::remove(logPath_);
    ServerSettings settings;
    settings.bind = "127.0.0.1";
    // Lets the system choose a free port, so tests can run side by side; server_->port() tells
    // which.
    settings.port = 0;
    settings.workers = workers;
    settings.maxClients = 64;
    settings.name = "test";
    settings.log = logPath_.string();
    server_ = std::make_unique<RoomServer>(settings);
    std::string error;
    ASSERT_TRUE(server_->Start(error)) << error;
  }
  void TearDown() override {
    // The server goes first, so it is no longer using the log when the file is removed.
    server_.reset();
    std::filesystem::remove(logPath_);
  }

  std::unique_ptr<WireClient> Client(const std::string& gameVersion = "1.1.0") {
    auto client = std::make_unique<WireClient>();
    EXPECT_TRUE(client->Join("127.0.0.1", server_->port(), gameVersion));
    return client;
  }
  // A client in a new room of `players`.
  std::unique_ptr<WireClient> Creator(std::uint8_t players = 2) {
    auto client = Client();
    client->Send(wire::CreateRoom{players, true, true});
    EXPECT_TRUE(client->WaitFor<wire::JoinedRoom>());
    return client;
  }
  std::unique_ptr<WireClient> Joiner() {
    auto client = Client();
    // Needs a visible, open room with a free place, otherwise the wait below runs into the
    // deadline.
    client->Send(wire::JoinRandom{});
    EXPECT_TRUE(client->WaitFor<wire::JoinedRoom>());
    return client;
  }

  std::string Log() const {
    std::ifstream in(logPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::unique_ptr<RoomServer> server_;

 private:
  std::filesystem::path logPath_;
};

}  // namespace grombolt::rooms::test

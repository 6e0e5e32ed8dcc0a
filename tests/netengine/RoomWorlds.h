#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "NetTestComponents.h"
#include "engine/ProjectSettings.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "net/RoomClientService.h"
#include "LoopbackRooms.h"
#include "server/RoomServer.h"

namespace grombolt::test {

// Every room event a world's service reported, in words.
class EventLog : public room::RoomCallbacks {
 public:
  void OnConnectedToMaster() override { seen.push_back("connected"); }
  void OnJoinRandomFailed() override { seen.push_back("join random failed"); }
  void OnJoinedRoom() override { seen.push_back("joined"); }
  void OnPlayerEnteredRoom(const room::Player& player) override { seen.push_back("entered " + std::to_string(player.number)); }
  void OnPlayerLeftRoom(const room::Player& player) override { seen.push_back("left " + std::to_string(player.number)); }
  void OnMasterClientSwitched(const room::Player& master) override { seen.push_back("master " + std::to_string(master.number)); }
  void OnConnectionFail(const std::string& reason) override { seen.push_back("connection failed: " + reason); }
  void OnFailedToConnect(const std::string& reason) override { seen.push_back("failed to connect: " + reason); }

  bool Saw(const std::string& event) const { return std::find(seen.begin(), seen.end(), event) != seen.end(); }
  std::string text() const {
    std::string all;
    for (const std::string& event : seen) all += "[" + event + "] ";
    return all;
  }

  std::vector<std::string> seen;
};

// One copy of the game: a headless world on the test content with its room service.
struct Peer {
  std::unique_ptr<World> world;
  room::RoomService* service = nullptr;
  EventLog events;
  room::RoomService::Listening listening;

  Object* Find(const std::string& path) const { return world->Find(path); }
  room::NetworkView& View(const std::string& path) const { return *Find(path)->GetComponent<room::NetworkView>(); }
  room::NetworkView* ViewById(int id) const {
    for (room::NetworkView* view : world->FindAll<room::NetworkView>()) {
      if (view->viewId() == id) return view;
    }
    return nullptr;
  }
  template <class T>
  T& Get(const std::string& path) const {
    return *Find(path)->GetComponent<T>();
  }
};

// A client of the room that is not the game: it sends what the game would not, and sees what the
// server relays.
class RawClient : public net::RoomClientListener {
 public:
  void OnCall(const wire::CallFrom& call) override { calls.push_back(call.method); }

  net::RoomClient client{*this};
  std::vector<std::string> calls;
};

// Copies of the game in one process that meet through a room server started in it, on a port of
// its own so that test runs in parallel never collide. Network events take real time: the worlds
// are stepped together until what a test waits for has happened, or ten seconds have passed.
class RoomWorldsTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.02;

  void StartServer() {
    StartLoopbackRoomServer(server);
  }

  // A world whose service uses the test's server, or, with none started, looks for one on this
  // machine as the game does with no server configured. `dataFolder` is the world's, if any.
  Peer& AddPeer(net::RoomServiceSettings settings = {}, const std::filesystem::path& dataFolder = {}) {
    auto peer = std::make_unique<Peer>();
    WorldSettings world;
    world.contentFolder = TEST_CONTENT_DIR;
    world.dataFolder = dataFolder;
    world.project = ProjectSettings::Load(world.contentFolder / "project.json");
    peer->world = std::make_unique<World>(std::move(world));
    RegisterNetTestComponents(peer->world->registry());
    if (server && !settings.server) settings.server = net::ServerAddress{"127.0.0.1", server->port()};
    peer->service = &peer->world->AddSystem(std::make_unique<net::RoomClientService>(*peer->world, settings));
    peer->service->SetAutomaticallySyncScene(true);
    peer->listening = peer->service->Listen(peer->events);
    peers.push_back(std::move(peer));
    return *peers.back();
  }

  void Step() {
    for (auto& peer : peers) {
      if (peer->world) peer->world->Step(kFrame);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // Steps every world until `done` holds; false when the deadline came first.
  bool StepUntil(const std::function<bool()>& done) {
    return StepUntilInRealTime(done, [this] { Step(); });
  }
  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }

  std::string Events() const {
    std::string all;
    for (std::size_t i = 0; i < peers.size(); ++i) all += "\npeer " + std::to_string(i) + ": " + peers[i]->events.text();
    return all;
  }

  // The first peer makes a room of two after finding none; the second joins it.
  void MeetInRoom(Peer& first, Peer& second, int maxPlayers = 2) {
    first.service->ConnectUsingSettings("1.1.0");
    ASSERT_TRUE(StepUntil([&] { return first.events.Saw("connected"); })) << Events();
    first.service->JoinRandomRoom();
    ASSERT_TRUE(StepUntil([&] { return first.events.Saw("join random failed"); })) << Events();
    first.service->CreateRoom(maxPlayers);
    ASSERT_TRUE(StepUntil([&] { return first.service->inRoom(); })) << Events();
    second.service->ConnectUsingSettings("1.1.0");
    ASSERT_TRUE(StepUntil([&] { return second.events.Saw("connected"); })) << Events();
    second.service->JoinRandomRoom();
    ASSERT_TRUE(StepUntil([&] { return second.service->inRoom() && first.service->playerCount() == 2; })) << Events();
  }

  // Both in one room with the arena loaded on both, the first one master.
  void MeetInArena(Peer& master, Peer& other, int maxPlayers = 2) {
    MeetInRoom(master, other, maxPlayers);
    if (HasFatalFailure()) return;
    master.service->LoadLevel("Arena");
    ASSERT_TRUE(StepUntil([&] { return Loaded(master) && Loaded(other); })) << Events();
  }
  // A raw client in the room the peers are in, which must have a free place.
  void JoinRaw(RawClient& raw, const Peer& inRoom) {
    net::RoomClientSettings settings;
    settings.port = server->port();
    settings.appId = GROMBOLT_ROOMS_APP_ID;
    settings.gameVersion = "1.1.0";
    raw.client.Connect(settings);
    ASSERT_TRUE(StepWithRaw(raw, [&] { return raw.client.state() == net::ClientState::ConnectedToMaster; }));
    raw.client.JoinRandom();
    const int before = inRoom.service->playerCount();
    ASSERT_TRUE(StepWithRaw(raw, [&] { return inRoom.service->playerCount() == before + 1; })) << Events();
  }
  bool StepWithRaw(RawClient& raw, const std::function<bool()>& done) {
    return StepUntil([&] {
      raw.client.Service();
      return done();
    });
  }

  // Two new peers in one room with the arena loaded on both, the first one master.
  std::pair<Peer&, Peer&> InArena(int maxPlayers = 2) {
    Peer& master = AddPeer();
    Peer& other = AddPeer();
    MeetInArena(master, other, maxPlayers);
    return {master, other};
  }

  static bool Loaded(const Peer& peer) {
    const Object* exchanger = peer.Find("Exchanger");
    return exchanger && exchanger->GetComponent<CallRecorder>()->started;
  }

  std::unique_ptr<rooms::RoomServer> server;
  std::vector<std::unique_ptr<Peer>> peers;
};

}  // namespace grombolt::test

#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HeadlessWorld.h"
#include "app/ComponentCatalog.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"
#include "game/campaign/LevelProgressManager.h"
#include "game/campaign/SaveLoad.h"
#include "game/coop/ConnectionManager.h"
#include "game/coop/CoopContract.h"
#include "game/frontend/MainMenu.h"
#include "net/RoomClientService.h"
#include "LoopbackRooms.h"
#include "server/RoomServer.h"

namespace grombolt::test {

// A room service that answers at once and loads nothing: what matchmaking asked of it is written
// down, so the waiting display can run for as long as a test likes.
class RecordingRooms : public room::RoomService {
 public:
  void SetSendRate(int perSecond) override { sendRate = perSecond; }
  void SetSerializationRate(int perSecond) override { serializationRate = perSecond; }
  void SetAutomaticallySyncScene(bool sync) override { syncScene = sync; }
  void ConnectUsingSettings(const std::string& gameVersion) override { versions.push_back(gameVersion); }
  void JoinRandomRoom() override {}
  void CreateRoom(int maxPlayers) override { (void)maxPlayers; }
  void Disconnect() override { clientState = room::ClientState::Disconnected; }
  room::ClientState state() const override { return clientState; }
  bool isMasterClient() const override { return true; }
  int localPlayerNumber() const override { return 1; }
  std::vector<room::Player> players() const override { return {room::Player{1, true, true}}; }
  int maxPlayers() const override { return 2; }
  void SetRoomVisible(bool visible) override { roomVisible = visible; }
  void SetRoomOpen(bool open) override { roomOpen = open; }
  void LoadLevel(const std::string& scene) override { levels.push_back(scene); }
  Object* InstantiatePlayerObject(const std::string&, Vector3, Quaternion) override { return nullptr; }
  Object* InstantiateSceneObject(const std::string&, Vector3, Quaternion) override { return nullptr; }
  void Destroy(room::NetworkView&) override {}
  void SendRPC(room::NetworkView&, std::string_view, const room::Arguments&) override {}
  void TransferOwnership(room::NetworkView&, int) override {}

  room::ClientState clientState = room::ClientState::Joined;
  int sendRate = 0;
  int serializationRate = 0;
  bool syncScene = false;
  std::vector<std::string> versions;
  std::vector<std::string> levels;
  bool roomVisible = true;
  bool roomOpen = true;

 protected:
  void AddCallbacks(room::RoomCallbacks&) override {}
  void RemoveCallbacks(room::RoomCallbacks&) override {}
};

// One copy of the game at the joining panel, on the test content: the panel hidden until Show().
struct MatchPeer {
  std::unique_ptr<HeadlessWorld> game;
  room::RoomService* service = nullptr;
  // The service, when it is a recording one.
  RecordingRooms* recording = nullptr;

  World& world() const { return *game->world; }
  Object* Find(const std::string& path) const { return game->world->Find(path); }
  // The joining panel's matchmaking, shown or not; null once the menu scene is gone.
  ConnectionManager* manager() const { return world().FindFirst<ConnectionManager>(true); }
  void Show(bool shown = true) const { manager()->object().SetActive(shown); }
  // The co-op arena this copy has open, or empty.
  std::string arena() const {
    for (std::string_view name : coop::kArenas) {
      if (world().scenes().Find(std::string(name))) return std::string(name);
    }
    return "";
  }
  bool atMainMenu() const { return world().scenes().Find("MainMenu") != nullptr && !world().scenes().Find("Loading"); }
};

// Copies of the game in one process, each on its joining panel, meeting through a room server
// started in the test (or a recording service). Network events take real time, so the worlds are
// stepped together with a pause between frames.
class MatchWorldsTest : public ::testing::Test {
 protected:
  // Two minutes of game time: past any deadline and scene change, and some seconds of real time.
  static constexpr int kMostFrames = 6000;

  MatchWorldsTest() {
    SaveLoad::savesCollection = SavesCollection();
    SaveLoad::fileDislocation.clear();
    LevelProgressManager::isDoubleHealth = false;
    MainMenu::currentPanel = MainMenu::Panels::Joining;
  }

  void StartServer() {
    StartLoopbackRoomServer(server);
  }

  // A copy whose service only writes down what it was asked.
  MatchPeer& AddRecordingPeer() {
    MatchPeer& peer = NewPeer();
    peer.recording = &peer.world().AddSystem(std::make_unique<RecordingRooms>());
    peer.service = peer.recording;
    peer.world().scenes().LoadNow("Joining");
    return peer;
  }
  // A copy whose service uses the test's server.
  MatchPeer& AddNetworkedPeer(float timeoutSeconds = 4) {
    net::RoomServiceSettings settings;
    settings.server = net::ServerAddress{"127.0.0.1", server->port()};
    settings.timeoutSeconds = timeoutSeconds;
    MatchPeer& peer = NewPeer();
    peer.service = &peer.world().AddSystem(std::make_unique<net::RoomClientService>(peer.world(), settings));
    peer.world().scenes().LoadNow("Joining");
    return peer;
  }

  // Steps every copy, a millisecond apart, until `done` holds; false after kMostFrames frames.
  bool StepUntil(const std::function<bool()>& done) {
    for (int frame = 0; !done(); ++frame) {
      if (frame == kMostFrames) return false;
      for (auto& peer : peers) peer->game->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::unique_ptr<rooms::RoomServer> server;
  std::vector<std::unique_ptr<MatchPeer>> peers;

 private:
  MatchPeer& NewPeer() {
    auto peer = std::make_unique<MatchPeer>();
    WorldSettings settings;
    settings.contentFolder = TEST_CONTENT_DIR;
    settings.project = ProjectSettings::Load(settings.contentFolder / "project.json");
    peer->game = std::make_unique<HeadlessWorld>(std::move(settings), GROMBOLT_TEST_SOUND_DIR);
    ComponentCatalog::RegisterAll(peer->world().registry());
    peers.push_back(std::move(peer));
    return *peers.back();
  }
};

}  // namespace grombolt::test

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
#include "engine/ProjectSettings.h"
#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "game/coop/CoopContract.h"
#include "game/coop/HeroCoop.h"
#include "game/coop/MessageExchanger.h"
#include "net/RoomClient.h"
#include "net/RoomClientService.h"
#include "LoopbackRooms.h"
#include "server/RoomServer.h"

namespace grombolt::test {

inline constexpr const char* kArena = "CoopCoreArena";

// One copy of the game on its own content, with the small co-op arena of these tests.
class CoopPeer : public HeadlessWorld {
 public:
  explicit CoopPeer(std::uint16_t serverPort) : HeadlessWorld(Settings(), GROMBOLT_TEST_SOUND_DIR) {
    ComponentCatalog::RegisterAll(world->registry());
    net::RoomServiceSettings settings;
    settings.server = net::ServerAddress{"127.0.0.1", serverPort};
    service = &world->AddSystem(std::make_unique<net::RoomClientService>(*world, settings));
    service->SetAutomaticallySyncScene(true);
  }

  static WorldSettings Settings() {
    WorldSettings settings;
    settings.contentFolder = GROMBOLT_CONTENT_DIR;
    settings.compiledSceneFolder = COOP_CORE_SCENE_DIR;
    settings.project = ProjectSettings::Load(settings.contentFolder / "project.json");
    settings.project.AddBuildScene(kArena);
    return settings;
  }

  // The battle's hand-over statics are one per process, while each copy of the game here plays a
  // battle of its own: a copy's are put back before it steps and kept when it is done.
  void Step(int frames = 1) {
    Enter();
    HeadlessWorld::Step(frames);
    manager_ = GameManager::instance;
    hero_ = GameManager::hero;
  }
  // For a test that calls into this copy's objects between steps.
  void Enter() const {
    GameManager::instance = manager_;
    GameManager::hero = hero_;
  }

  MessageExchanger* exchanger() const {
    Object* found = world->Find("Exchanger");
    return found ? found->GetComponent<MessageExchanger>() : nullptr;
  }
  HeroCoop& hero(int index) const { return Get<HeroCoop>(index == 0 ? "Hero1" : "Hero2"); }
  bool started() const { return exchanger() && exchanger()->isStarted(); }

  room::RoomService* service = nullptr;

 private:
  Ref<GameManager> manager_;
  Ref<HeroTank> hero_;
};

// A client of the room that is not the game: it plays the other side of the wire by hand, and
// writes down the calls the server relays to it.
class RawPeer : public net::RoomClientListener {
 public:
  void OnCall(const wire::CallFrom& call) override { calls.push_back(call.method); }
  void OnLevelLoad(const std::string& scene) override { (void)scene; }
  bool Heard(const std::string& method) const { return std::find(calls.begin(), calls.end(), method) != calls.end(); }

  net::RoomClient client{*this};
  std::vector<std::string> calls;
};

// Game copies and raw clients in one process that meet through a room server started in it.
// Network events take real time: everything is stepped together until what a test waits for has
// happened, or ten seconds have passed.
class CoopWorldsTest : public ::testing::Test {
 protected:
  void SetUp() override { StartLoopbackRoomServer(server); }

  CoopPeer& AddPeer() {
    peers.push_back(std::make_unique<CoopPeer>(server->port()));
    return *peers.back();
  }

  void Step() {
    for (auto& peer : peers) peer->Step();
    for (RawPeer* raw : raws) raw->client.Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  bool StepUntil(const std::function<bool()>& done) {
    return StepUntilInRealTime(done, [this] { Step(); });
  }
  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }

  void Connect(CoopPeer& peer) {
    peer.service->ConnectUsingSettings(std::string(coop::kGameVersion));
    ASSERT_TRUE(StepUntil([&] { return peer.service->state() == room::ClientState::ConnectedToMaster; }));
  }
  void Connect(RawPeer& raw) {
    raws.push_back(&raw);
    net::RoomClientSettings settings;
    settings.port = server->port();
    settings.appId = GROMBOLT_ROOMS_APP_ID;
    settings.gameVersion = std::string(coop::kGameVersion);
    raw.client.Connect(settings);
    ASSERT_TRUE(StepUntil([&] { return raw.client.state() == net::ClientState::ConnectedToMaster; }));
  }

  // The game copy joins the raw client's room of two, and the raw master loads the arena for both:
  // the copy is the joiner, player 2, waiting for a "Go" that only the test sends.
  CoopPeer& JoinerOfRawMaster(RawPeer& master) {
    Connect(master);
    master.client.CreateRoom(coop::kPlayersPerRoom);
    EXPECT_TRUE(StepUntil([&] { return master.client.state() == net::ClientState::Joined; }));
    CoopPeer& joiner = AddPeer();
    Connect(joiner);
    joiner.service->JoinRandomRoom();
    EXPECT_TRUE(StepUntil([&] { return joiner.service->inRoom(); }));
    master.client.LoadLevel(kArena);
    EXPECT_TRUE(StepUntil([&] { return joiner.exchanger() != nullptr; }));
    StepFrames(2);
    return joiner;
  }

  // Two copies of the game meet in a room of two, the first its master, and both start the arena.
  void MeetInArena(CoopPeer*& master, CoopPeer*& joiner) {
    master = &AddPeer();
    joiner = &AddPeer();
    Connect(*master);
    Connect(*joiner);
    master->service->CreateRoom(coop::kPlayersPerRoom);
    ASSERT_TRUE(StepUntil([&] { return master->service->inRoom(); }));
    joiner->service->JoinRandomRoom();
    ASSERT_TRUE(StepUntil([&] { return master->service->playerCount() == 2; }));
    master->service->LoadLevel(kArena);
    ASSERT_TRUE(StepUntil([&] { return master->started() && joiner->started(); }));
  }

  // What the real master sends at its start: the tanks to players 1 and 2, then "Go".
  void HandOutAndGo(RawPeer& master, CoopPeer& joiner) {
    master.client.SendTransfer(coop::kFirstHeroViewId, coop::kFirstHeroPlayer);
    master.client.SendTransfer(coop::kSecondHeroViewId, coop::kSecondHeroPlayer);
    master.client.SendCall(coop::kMessageExchangerViewId, std::string(coop::call::kGo), {});
    ASSERT_TRUE(StepUntil([&] { return joiner.started(); }));
  }

  std::unique_ptr<rooms::RoomServer> server;
  std::vector<std::unique_ptr<CoopPeer>> peers;
  std::vector<RawPeer*> raws;
};

}  // namespace grombolt::test

#include "game/coop/SoloArenaStart.h"

#include <algorithm>

#include "game/coop/CoopContract.h"
#include "platform/scenes.h"

namespace grombolt {

void SoloArenaStart::Open(World& world, const std::string& scene) {
  world.CreateObject(kObjectName).AddComponent<SoloArenaStart>().scene = scene;
}

bool SoloArenaStart::IsCoopArena(const std::string& scene) {
  return std::find(coop::kArenas.begin(), coop::kArenas.end(), scene) != coop::kArenas.end();
}

void SoloArenaStart::Start() {
  service_ = &room::RoomService::Install(world());
  listening_ = service_->Listen(*this);
  service_->SetAutomaticallySyncScene(true);
  service_->ConnectUsingSettings(std::string(coop::kGameVersion));
}

// A room of its own rather than any open one: the arena is this player's alone.
void SoloArenaStart::OnConnectedToMaster() { service_->CreateRoom(coop::kPlayersPerRoom); }

void SoloArenaStart::OnJoinedRoom() {
  service_->SetRoomVisible(false);
  service_->SetRoomOpen(false);
  Log::Info("Co-op arena \"" + scene + "\" opens as a bot game in a room of one");
  service_->LoadLevel(scene);
}

void SoloArenaStart::OnConnectionFail(const std::string& reason) { OpenWithoutRoom(reason); }

void SoloArenaStart::OnFailedToConnect(const std::string& reason) { OpenWithoutRoom(reason); }

// The arena still opens, to be looked at; without a room its battle does not start and gives up
// after its wait for the start signal.
void SoloArenaStart::OpenWithoutRoom(const std::string& reason) {
  Log::Error("Co-op arena \"" + scene + "\": no room service (" + reason + "); it opens without a room and its battle cannot start");
  listening_.Reset();
  world().scenes().LoadScene(scene);
}

}  // namespace grombolt

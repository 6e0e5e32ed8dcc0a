#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/room.h"

namespace grombolt {

// Opens a co-op arena with nobody to wait for, as when it is named on the command line: a room of
// one that no one else can join, so the arena runs as a bot game through the room service like
// any other.
class SoloArenaStart : public Component, public room::RoomCallbacks {
 public:
  static constexpr const char* kObjectName = "SoloArenaStart";

  // Puts the starter into the world's current scene; the arena replaces it once the room is there.
  static void Open(World& world, const std::string& scene);
  static bool IsCoopArena(const std::string& scene);

  std::string scene;

  void Start() override;

  void OnConnectedToMaster() override;
  void OnJoinedRoom() override;
  void OnConnectionFail(const std::string& reason) override;
  void OnFailedToConnect(const std::string& reason) override;

 private:
  void OpenWithoutRoom(const std::string& reason);

  room::RoomService* service_ = nullptr;
  room::RoomService::Listening listening_;
};

}  // namespace grombolt

#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/room.h"

namespace grombolt {

class HeroCoop;
class SpawnCoop;

// The controller of a co-op arena: the battle stays frozen until the master has handed the two
// tanks to their players and its "Go" has reached this client. Leaving the arena leaves the room.
class MessageExchanger : public Component, public room::RoomCallbacks {
 public:
  static constexpr const char* kMenuInGameScene = "MenuInGame";
  static constexpr const char* kMainMenuScene = "MainMenu";

  static void Describe(ComponentKind& kind);

  // The first spawner of the arena's wave chain, opened by "Go".
  Ref<SpawnCoop> firstSpawn;
  std::vector<Ref<HeroCoop>> heros;
  // Real seconds a client waits for the master's "Go" before it gives the battle up: a master that
  // left before sending it would otherwise leave this client frozen for good.
  float goTimeout = 15;

  void Created() override;
  void Start() override;
  void Destroyed() override;

  void Go();
  void OnConnectionFail(const std::string& reason) override;
  void OnPlayerLeftRoom(const room::Player& player) override;
  void OnMasterClientSwitched(const room::Player& newMaster) override;

  bool isStarted() const { return isStarted_; }

 private:
  static room::NetworkView* ViewOf(const Ref<HeroCoop>& tank);
  void HandOutTanks();
  void FollowOwnTank(HeroCoop& own);
  Routine WaitForGo();
  void BackToMainMenu();
  // What this client saw of both tanks when the battle ends: the two clients' lines should agree.
  void LogTanks() const;

  room::RoomService::Listening listening_;
  bool isStarted_ = false;
  std::size_t ownTank_ = 0;  // into heros, as "Go" found it
};

}  // namespace grombolt

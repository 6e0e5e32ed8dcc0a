#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/room.h"
#include "platform/ui.h"

namespace grombolt {

// Finds a partner for a co-op battle from the main menu's joining panel: connects, joins any open
// room or makes one for two, shows the waiting time and starts the battle, for two when a second
// player comes in time, else alone against the deadline with the bot as partner.
class ConnectionManager : public Component, public room::RoomCallbacks {
 public:
  static void Describe(ComponentKind& kind);

  // "00." and the seconds rounded half to even, with at least two digits.
  static std::string WaitingText(double seconds);

  std::int32_t sendRate;
  float timeToLoadBot = 0;
  float timeWaiting = 0;
  Ref<Text> textAverageTime;
  Ref<Text> textWaitingTime;
  Ref<Image> imageTimer;
  std::vector<std::string> locations;
  std::uint8_t maxPlayers;

  ConnectionManager();

  void Start() override;
  void BecameActive() override;
  void Frame() override;

  void OnConnectedToMaster() override;
  void OnJoinRandomFailed() override;
  void OnPlayerEnteredRoom(const room::Player& player) override;
  void OnConnectionFail(const std::string& reason) override;
  void OnFailedToConnect(const std::string& reason) override;

  // The bot-game deadline.
  void TimedLoad();
  // The cancel button: the deadline goes and so does the connection.
  void Disconnect();
  // Back to the main menu's no-internet panel.
  void OnConnectionFail();

 private:
  room::RoomService& Service();
  void BeginMatchmaking();
  void ShowWaiting();
  void TakeDoubleHealth();
  void LoadRandomArena();

  // The world's service, installed and listened to on first use.
  room::RoomService* service_ = nullptr;
  room::RoomService::Listening listening_;
};

}  // namespace grombolt

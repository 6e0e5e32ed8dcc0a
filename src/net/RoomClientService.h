#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/LocalServerFinder.h"
#include "net/RoomClient.h"
#include "net/RoomServiceSettings.h"
#include "net/RoomState.h"
#include "net/RoomViews.h"
#include "platform/room.h"

namespace grombolt {

class AsyncOperation;

namespace net {

// The room service of a world, as a client of the room server: what the server sends is handed to
// the game in BeginFrame, between frames, and the owned views stream their state in LateFrame.
class RoomClientService : public room::RoomService, private RoomClientListener {
 public:
  RoomClientService(World& world, RoomServiceSettings settings);
  ~RoomClientService() override;

  // Every live service of the process, for room::IsConnected and room::Disconnect.
  static const std::vector<RoomClientService*>& Live();

  void BeginFrame() override;
  void LateFrame() override;

  void SetSendRate(int perSecond) override;
  void SetSerializationRate(int perSecond) override;
  void SetAutomaticallySyncScene(bool sync) override { syncScene_ = sync; }

  void ConnectUsingSettings(const std::string& gameVersion) override;
  void JoinRandomRoom() override;
  void CreateRoom(int maxPlayers) override;
  void Disconnect() override;

  room::ClientState state() const override;
  bool isMasterClient() const override;
  int localPlayerNumber() const override;
  std::vector<room::Player> players() const override;
  int maxPlayers() const override;
  void SetRoomVisible(bool visible) override;
  void SetRoomOpen(bool open) override;

  void LoadLevel(const std::string& scene) override;

  Object* InstantiatePlayerObject(const std::string& templateName, Vector3 position, Quaternion rotation) override;
  Object* InstantiateSceneObject(const std::string& templateName, Vector3 position, Quaternion rotation) override;
  void Destroy(room::NetworkView& view) override;

  void SendRPC(room::NetworkView& view, std::string_view method, const room::Arguments& arguments) override;
  void TransferOwnership(room::NetworkView& view, int playerNumber) override;

  void ViewCreated(room::NetworkView& view) override;
  void ViewDestroyed(const room::NetworkView& view) override;

 protected:
  void AddCallbacks(room::RoomCallbacks& callbacks) override;
  void RemoveCallbacks(room::RoomCallbacks& callbacks) override;

 private:
  // RoomClientListener: connection events reach the game at once, room messages pass through the
  // hold of a loading level.
  void OnConnectedToMaster() override;
  void OnConnectingFailed(const std::string& reason) override;
  void OnConnectionFailed(const std::string& reason) override;
  void OnJoinRandomFailed() override;
  void OnJoinedRoom(const RoomInfo& room) override;
  void OnLeftRoom() override;
  void OnPlayerEntered(wire::PlayerNumber player) override;
  void OnPlayerLeft(wire::PlayerNumber player) override;
  void OnMasterSwitched(wire::PlayerNumber master) override;
  void OnRoomFlags(bool visible, bool open) override;
  void OnLevelLoad(const std::string& scene) override;
  void OnCall(const wire::CallFrom& call) override;
  void OnStream(const wire::StreamFrom& update) override;
  void OnCreated(const wire::Created& created) override;
  void OnDestroyed(wire::ViewId view) override;
  void OnOwnerChanged(wire::ViewId view, wire::PlayerNumber owner) override;

  void Connect(const ServerAddress& address, float timeoutSeconds);
  void TryNextLocalServer();
  std::optional<ServerAddress> ConfiguredServer(std::string& error) const;
  bool ReadyForMatchmaking(const char* operation) const;

  // Runs `message` now, or once the level that is loading exists.
  void Deliver(std::function<void()> message);
  void BeginLevelLoad(const std::string& scene);
  void ReleaseHeldWhenLoaded();
  void LeaveRoomState();

  void JoinRoomState(const RoomInfo& room);
  void PlayerLeft(int player);
  void MasterSwitched(int master);
  void ChangeRoomFlags(bool visible, bool open);
  room::Player PlayerOf(int number) const;

  template <class Event>
  void Notify(Event event);

  World& world_;
  RoomServiceSettings settings_;
  std::string gameVersion_;
  // Before the client, which goes first and leaves a server started here while it still runs.
  LocalServerFinder localServer_;
  RoomClient client_;
  bool findingLocalServer_ = false;
  bool localAttemptFailed_ = false;
  RoomState room_;
  RoomViews views_;
  std::vector<room::RoomCallbacks*> callbacks_;
  bool syncScene_ = false;
  std::shared_ptr<AsyncOperation> levelLoad_;
  std::deque<std::function<void()>> held_;
  std::chrono::steady_clock::duration streamInterval_;
  std::chrono::steady_clock::time_point nextStreams_;
};

}  // namespace net
}  // namespace grombolt

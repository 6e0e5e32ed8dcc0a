#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Template.h"
#include "net/LocalServerFinder.h"
#include "net/RoomClient.h"
#include "net/RoomServiceSettings.h"
#include "net/ViewIndex.h"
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
  // What this client knows of its room, as far as the messages handed to the game have told it.
  struct Room {
    int you = 0;
    int master = 0;
    int maxPlayers = 0;
    bool visible = true;
    bool open = true;
    std::vector<int> players;
  };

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

  // Runs `message` now, or once the level that is loading exists.
  void Deliver(std::function<void()> message);
  void BeginLevelLoad(const std::string& scene);
  void ReleaseHeldWhenLoaded();
  void LeaveRoomState();

  void JoinRoomState(const RoomInfo& room);
  void PlayerLeft(int player);
  void MasterSwitched(int master);
  void ReturnOrphanedViews();
  void ChangeRoomFlags(bool visible, bool open);
  room::Player PlayerOf(int number) const;
  bool inRoomState() const { return room_.you != 0; }

  // Whether this client may act for the view: its owner's, or any view's while in no room.
  bool Owns(const room::NetworkView& view) const;
  Object* Instantiate(const std::string& templateName, Vector3 position, Quaternion rotation, bool sceneObject);
  // The template by that name when it carries a NetworkView; empty, after logging, otherwise.
  Template NetworkTemplate(const std::string& templateName);
  Object* SpawnNetworked(const Template& source, Vector3 position, Quaternion rotation, int viewId, int owner);
  void SpawnCreated(const wire::Created& created);
  void ReceiveCall(const wire::CallFrom& call);
  void ReceiveStream(const wire::StreamFrom& update);
  void DestroyLocalCopy(int viewId);
  void ChangeOwner(int viewId, int owner);
  void WriteStreams();
  bool CanSendCall(const room::NetworkView& view, std::string_view method, const room::Arguments& arguments) const;
  bool MayTransfer(const room::NetworkView& view, int playerNumber) const;

  template <class Event>
  void Notify(Event event);

  World& world_;
  RoomServiceSettings settings_;
  std::string gameVersion_;
  RoomClient client_;
  LocalServerFinder localServer_;
  bool findingLocalServer_ = false;
  bool localAttemptFailed_ = false;
  std::string localFailure_;
  Room room_;
  ViewIndex views_;
  // Views of objects spawned for the room take their ids from the room, not from their content.
  bool spawning_ = false;
  std::vector<room::RoomCallbacks*> callbacks_;
  bool syncScene_ = false;
  std::shared_ptr<AsyncOperation> levelLoad_;
  std::deque<std::function<void()>> held_;
  float streamInterval_ = 1.0f / 10;
  float sinceStreams_ = 0;
};

}  // namespace net
}  // namespace grombolt

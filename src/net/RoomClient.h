#pragma once

// A client of the room server, without the engine: it connects, finds or makes a room and carries
// the room's messages both ways. The network runs on a thread of its own, so a long frame or a scene
// load does not time the link out; what arrives waits in a queue until Service(), which the owner
// calls on its main thread between frames, hands it to the listener in arrival order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/wire/RoomWire.h"

namespace grombolt::net {

struct RoomClientSettings {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;
  std::string appId;
  std::string gameVersion;
  // A server that does not answer, or a link that goes quiet, fails after this many seconds.
  float timeoutSeconds = 4;
};

enum class ClientState {
  Disconnected,
  Connecting,         // to the server, until its Welcome
  ConnectedToMaster,  // welcomed, in no room
  Joining,            // until the room is joined or there is none, a redirect to another server included
  Joined,
  Leaving,
};

struct RoomInfo {
  std::string name;
  wire::PlayerNumber master = 0;
  std::uint8_t maxPlayers = 0;
  bool visible = true;
  bool open = true;
  std::vector<wire::PlayerNumber> players;  // the local player included, in joining order
};

// Every notification arrives inside RoomClient::Service(), on the thread that calls it.
class RoomClientListener {
 public:
  virtual ~RoomClientListener() = default;
  virtual void OnConnectedToMaster() {}
  // The first connection (or a redirect's) could not be made, or Hello was refused.
  virtual void OnConnectingFailed(const std::string& reason) { (void)reason; }
  // An established connection was lost: the server died, the link went quiet, or it cut us off.
  virtual void OnConnectionFailed(const std::string& reason) { (void)reason; }
  virtual void OnJoinRandomFailed() {}
  // When the room's master has loaded a level already, OnLevelLoad with it follows at once, before
  // the views the room holds arrive as OnCreated.
  virtual void OnJoinedRoom(const RoomInfo& room) { (void)room; }
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEntered(wire::PlayerNumber player) { (void)player; }
  virtual void OnPlayerLeft(wire::PlayerNumber player) { (void)player; }
  virtual void OnMasterSwitched(wire::PlayerNumber master) { (void)master; }
  virtual void OnRoomFlags(bool visible, bool open) { (void)visible, (void)open; }
  virtual void OnLevelLoad(const std::string& scene) { (void)scene; }
  virtual void OnCall(const wire::CallFrom& call) { (void)call; }
  virtual void OnStream(const wire::StreamFrom& update) { (void)update; }
  virtual void OnCreated(const wire::Created& created) { (void)created; }
  virtual void OnDestroyed(wire::ViewId view) { (void)view; }
  virtual void OnOwnerChanged(wire::ViewId view, wire::PlayerNumber owner) { (void)owner, (void)view; }
};

class RoomClient {
 public:
  explicit RoomClient(RoomClientListener& listener);
  ~RoomClient();  // disconnects
  RoomClient(const RoomClient&) = delete;
  RoomClient& operator=(const RoomClient&) = delete;

  void Connect(const RoomClientSettings& settings);
  void Disconnect();

  // Matchmaking, once connected to the master server (asked in another state, it does nothing). A
  // Redirect is followed inside: the listener sees only the room it ends in (or the failure).
  void JoinRandom();
  void CreateRoom(std::uint8_t maxPlayers, bool visible = true, bool open = true);
  // Leaves the room joined (a join on its way is given up with Disconnect); OnLeftRoom follows in
  // the next Service().
  void LeaveRoom();

  // In a room (outside one they send nothing). Master-only operations from another client are
  // refused by the server.
  void SetRoomFlags(bool visible, bool open);
  void LoadLevel(const std::string& scene);
  void SendCall(wire::ViewId view, const std::string& method, const wire::Values& arguments);
  void SendStream(wire::ViewId view, const wire::Values& values);
  void SendCreate(const wire::Create& create);
  void SendDestroy(wire::ViewId view);
  void SendTransfer(wire::ViewId view, wire::PlayerNumber owner);

  // Delivers what arrived since the last call.
  void Service();

  ClientState state() const;
  // Valid while joined.
  const RoomInfo& room() const;
  wire::PlayerNumber localPlayer() const;
  bool isMasterClient() const;

 private:
  class Link;
  struct Delivery;
  void Clear(ClientState state);
  void SendInRoom(wire::Message message);

  RoomClientListener& listener_;
  std::unique_ptr<Link> link_;
  std::uint64_t session_ = 0;  // the link's events of an earlier connection are dropped
  ClientState state_ = ClientState::Disconnected;
  RoomInfo room_;
  wire::PlayerNumber local_ = 0;
};

}  // namespace grombolt::net

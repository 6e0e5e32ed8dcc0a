#pragma once

// Every event of a room client as one line of text, handed to a sink: what the scripted client
// prints, and what its `wait` command and the tests look for.

#include <functional>
#include <string>

#include "net/RoomClient.h"

namespace grombolt::roomsclient {

class EventPrinter : public net::RoomClientListener {
 public:
  explicit EventPrinter(std::function<void(const std::string&)> sink) : sink_(std::move(sink)) {}

  void OnConnectedToMaster() override;
  void OnConnectingFailed(const std::string& reason) override;
  void OnConnectionFailed(const std::string& reason) override;
  void OnJoinRandomFailed() override;
  void OnJoinedRoom(const net::RoomInfo& room) override;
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

  // The local player, for the joined line; set by the owner of the client before it services.
  void SetClient(const net::RoomClient* client) { client_ = client; }

 private:
  std::function<void(const std::string&)> sink_;
  const net::RoomClient* client_ = nullptr;
};

}  // namespace grombolt::roomsclient

#include "net/RoomClient.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "net/RoomClientLink.h"

namespace grombolt::net {

namespace {

bool Contains(const std::vector<wire::PlayerNumber>& players, wire::PlayerNumber player) {
  return std::find(players.begin(), players.end(), player) != players.end();
}

}  // namespace

// Hands one server message to the listener, keeping the client's picture of its room up to date
// first. What belongs to a room is dropped outside one: after a leave, the old room's last words
// may still be on their way.
struct RoomClient::Delivery {
  RoomClient& client;

  bool inRoom() const { return client.state_ == ClientState::Joined; }
  RoomClientListener& listener() const { return client.listener_; }

  void operator()(const wire::Welcome&) const {
    if (client.state_ != ClientState::Connecting) return;
    client.state_ = ClientState::ConnectedToMaster;
    listener().OnConnectedToMaster();
  }
  void operator()(const wire::JoinRandomFailed&) const {
    if (client.state_ != ClientState::Joining) return;
    client.state_ = ClientState::ConnectedToMaster;
    listener().OnJoinRandomFailed();
  }
  void operator()(const wire::JoinedRoom& joined) const {
    if (client.state_ != ClientState::Joining) return;
    client.state_ = ClientState::Joined;
    client.local_ = joined.you;
    client.room_ = RoomInfo{joined.room, joined.master, joined.maxPlayers, joined.visible, joined.open, joined.players};
    listener().OnJoinedRoom(client.room_);
    if (!joined.level.empty() && inRoom()) listener().OnLevelLoad(joined.level);
  }
  void operator()(const wire::PlayerEntered& entered) const {
    if (!inRoom()) return;
    if (!Contains(client.room_.players, entered.player)) client.room_.players.push_back(entered.player);
    listener().OnPlayerEntered(entered.player);
  }
  void operator()(const wire::PlayerLeft& left) const {
    if (!inRoom()) return;
    std::erase(client.room_.players, left.player);
    listener().OnPlayerLeft(left.player);
  }
  void operator()(const wire::MasterSwitched& switched) const {
    if (!inRoom()) return;
    client.room_.master = switched.master;
    listener().OnMasterSwitched(switched.master);
  }
  void operator()(const wire::RoomFlags& flags) const {
    if (!inRoom()) return;
    client.room_.visible = flags.visible;
    client.room_.open = flags.open;
    listener().OnRoomFlags(flags.visible, flags.open);
  }
  void operator()(const wire::LevelLoad& load) const {
    if (inRoom()) listener().OnLevelLoad(load.scene);
  }
  void operator()(const wire::CallFrom& call) const {
    if (inRoom()) listener().OnCall(call);
  }
  void operator()(const wire::StreamFrom& update) const {
    // Streams are unordered with the rest: one from a room left behind may come after the new one's
    // JoinedRoom, and only its sender gives it away.
    if (inRoom() && Contains(client.room_.players, update.from)) listener().OnStream(update);
  }
  void operator()(const wire::Created& created) const {
    if (inRoom()) listener().OnCreated(created);
  }
  void operator()(const wire::Destroyed& destroyed) const {
    if (inRoom()) listener().OnDestroyed(destroyed.view);
  }
  void operator()(const wire::OwnerChanged& changed) const {
    if (inRoom()) listener().OnOwnerChanged(changed.view, changed.owner);
  }
  // What only a client sends, and what the link handles itself (Refused, Redirect), never comes here.
  template <class Other>
  void operator()(const Other&) const {}
};

RoomClient::RoomClient(RoomClientListener& listener) : listener_(listener), link_(std::make_unique<Link>()) {}

RoomClient::~RoomClient() = default;

void RoomClient::Connect(const RoomClientSettings& settings) {
  Clear(ClientState::Connecting);
  session_ = link_->Open(settings);
}

void RoomClient::Disconnect() {
  if (state_ == ClientState::Disconnected) return;
  link_->Close();
  session_ = 0;
  Clear(ClientState::Disconnected);
}

void RoomClient::Clear(ClientState state) {
  state_ = state;
  room_ = {};
  local_ = 0;
}

void RoomClient::JoinRandom() {
  if (state_ != ClientState::ConnectedToMaster) return;
  state_ = ClientState::Joining;
  link_->Send(wire::JoinRandom{});
}

void RoomClient::CreateRoom(std::uint8_t maxPlayers, bool visible, bool open) {
  if (state_ != ClientState::ConnectedToMaster) return;
  state_ = ClientState::Joining;
  link_->Send(wire::CreateRoom{maxPlayers, visible, open});
}

void RoomClient::LeaveRoom() {
  if (state_ != ClientState::Joined) return;
  // The server does not answer a leave: the next Service() finishes it.
  link_->Send(wire::LeaveRoom{});
  Clear(ClientState::Leaving);
}

void RoomClient::SendInRoom(wire::Message message) {
  if (state_ == ClientState::Joined) link_->Send(std::move(message));
}

void RoomClient::SetRoomFlags(bool visible, bool open) { SendInRoom(wire::SetRoomFlags{visible, open}); }

void RoomClient::LoadLevel(const std::string& scene) { SendInRoom(wire::LoadLevel{scene}); }

void RoomClient::SendCall(wire::ViewId view, const std::string& method, const wire::Values& arguments) {
  SendInRoom(wire::Call{view, method, arguments});
}

void RoomClient::SendStream(wire::ViewId view, const wire::Values& values) { SendInRoom(wire::Stream{view, values}); }

void RoomClient::SendCreate(const wire::Create& create) { SendInRoom(create); }

void RoomClient::SendDestroy(wire::ViewId view) { SendInRoom(wire::Destroy{view}); }

void RoomClient::SendTransfer(wire::ViewId view, wire::PlayerNumber owner) {
  SendInRoom(wire::Transfer{view, owner});
}

void RoomClient::Service() {
  if (state_ == ClientState::Leaving) {
    state_ = ClientState::ConnectedToMaster;
    listener_.OnLeftRoom();
  }
  for (LinkEvent& event : link_->Take()) {
    // A listener may disconnect or connect anew from inside a notification: what is left of the
    // batch then belongs to a connection that is gone.
    if (event.session != session_) continue;
    if (event.kind == LinkEvent::Kind::Message) {
      std::visit(Delivery{*this}, event.message);
      continue;
    }
    session_ = 0;
    Clear(ClientState::Disconnected);
    if (event.kind == LinkEvent::Kind::ConnectingFailed) {
      listener_.OnConnectingFailed(event.reason);
    } else {
      listener_.OnConnectionFailed(event.reason);
    }
  }
}

ClientState RoomClient::state() const { return state_; }

const RoomInfo& RoomClient::room() const { return room_; }

wire::PlayerNumber RoomClient::localPlayer() const { return local_; }

bool RoomClient::isMasterClient() const { return state_ == ClientState::Joined && room_.master == local_; }

}  // namespace grombolt::net

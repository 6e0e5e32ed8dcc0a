/*
 * Serves one ENet host in ticks: each drains the events that arrived, routes the decoded messages
 * by the state of their client, relays the rooms' streams and sends. A client must say Hello
 * first, and then moves in and out of rooms; Dispatch refuses what does not fit its state. The
 * matchmaker is shared between workers, so a place is claimed there before a client enters an
 * existing room, and LeaveRoom reports it gone. The maps own connections and rooms, while
 * connections and the dirty set point to rooms, so LeaveRoom clears those pointers before a room
 * is destroyed.
 */
#include "server/Worker.h"

#include <algorithm>
#include <chrono>

#include "net/wire/LanDiscovery.h"
#include "server/Directory.h"

namespace grombolt::rooms {
namespace {

// A packet may be larger than any valid message, so that an oversize one reaches the decoder and
// is refused with a reason; anything beyond this ENet drops on its own.
constexpr std::size_t kMaxPacketBytes = 16 * 1024;
// Streams are relayed once a tick; a tick also bounds how long a message waits before it is handled.
constexpr std::chrono::microseconds kTick{1000};

// These kinds go to Room::Handle. One missing here would be refused inside a room as if it were a
// matchmaking request.
bool IsRoomMessage(const wire::Message& message) {
  return std::holds_alternative<wire::SetRoomFlags>(message) || std::holds_alternative<wire::LoadLevel>(message) ||
         std::holds_alternative<wire::Call>(message) || std::holds_alternative<wire::Stream>(message) ||
         std::holds_alternative<wire::Create>(message) || std::holds_alternative<wire::Destroy>(message) ||
         std::holds_alternative<wire::Transfer>(message);
}

// Answers a client looking for servers on its network with the port the probe came to, before
// ENet would take the datagram for a peer's.
int ENET_CALLBACK AnswerDiscovery(ENetHost* host, ENetEvent* /*event*/) {
  // Returning 0 lets ENet process the datagram as usual; 1 tells it that the datagram is dealt
  // with.
  if (!wire::IsDiscoveryProbe({host->receivedData, host->receivedDataLength})) return 0;
  const std::vector<std::uint8_t> answer = wire::DiscoveryAnswer(host->address.port);
  ENetBuffer buffer{const_cast<std::uint8_t*>(answer.data()), answer.size()};
  enet_socket_send(host->socket, &host->receivedAddress, &buffer, 1);
  return 1;
}

}  // namespace

Worker::Worker(int index, ServerContext& context) : index_(index), context_(context) {}

Worker::~Worker() {
  // The thread is joined before the host and the connections are touched, as an ENet host may not
  // be used from two threads at once.
  Stop();
  if (host_) {
    // Clients hear at once that the server went away, rather than when their link times out.
    for (auto& [peer, connection] : connections_) enet_peer_disconnect_now(peer, 0);
    enet_host_flush(host_);
    enet_host_destroy(host_);
  }
}

bool Worker::Bind(const ENetAddress& address, std::size_t peers, std::string& error) {
  host_ = enet_host_create(&address, peers, wire::kChannelCount, 0, 0);
  if (!host_) {
    error = "cannot listen on UDP port " + std::to_string(address.port) + " (in use, or the address is not this machine's)";
    return false;
  }
  host_->maximumPacketSize = kMaxPacketBytes;
  host_->intercept = AnswerDiscovery;
  return true;
}

std::uint16_t Worker::port() const { return host_ ? host_->address.port : 0; }

void Worker::Run() {
  // Set before the thread exists, or Loop could read false and end at once.
  running_ = true;
  thread_ = std::thread([this] { Loop(); });
}

void Worker::Stop() {
  running_ = false;
  if (thread_.joinable()) thread_.join();
}

// The worker runs in ticks: it takes everything that arrived, relays it, sends once and sleeps
// out the rest of the tick. Every ENet service pass visits all of the host's peers, so a loop that
// woke for each packet would spend its time polling thousands of quiet peers.
void Worker::Loop() {
  auto tick = std::chrono::steady_clock::now();
  while (running_) {
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: OnConnect(event.peer); break;
        case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event.peer); break;
        case ENET_EVENT_TYPE_RECEIVE:
          if (auto found = connections_.find(event.peer); found != connections_.end())
            OnReceive(*found->second, *event.packet);
          // A received packet belongs to the receiver, so it is freed even when no connection was
          // found.
          enet_packet_destroy(event.packet);
          break;
        case ENET_EVENT_TYPE_NONE: break;
      }
    }
    FlushStreams();
    enet_host_flush(host_);
    // Carries over at most one tick of delay. With the last tick at 100 ms, work done by 100.4
    // sleeps until 101; work done at 105 sets the tick to 104, so the loop goes on without
    // sleeping and does not make up the other missed ticks.
    tick = std::max(tick + kTick, std::chrono::steady_clock::now() - kTick);
    std::this_thread::sleep_until(tick);
  }
}

void Worker::OnConnect(ENetPeer* peer) { connections_[peer] = std::make_unique<Connection>(peer); }

void Worker::OnDisconnect(ENetPeer* peer) {
  auto found = connections_.find(peer);
  if (found == connections_.end()) return;
  // Leaving needs the connection, so it comes before the erase; for a client already cut off it
  // does nothing.
  LeaveRoom(*found->second);
  if (found->second->welcomed) --context_.welcomed;
  connections_.erase(found);
}

void Worker::OnReceive(Connection& connection, const ENetPacket& packet) {
  // A client that was cut off stays connected until its last messages are out, and may still send
  // meanwhile.
  if (connection.cutOff) return;
  // Charged before decoding, so that malformed messages count too and a flood costs no decoding.
  if (!connection.budget.Spend(ClientBudget::Clock::now())) {
    CutOff(connection, "too many messages");
    return;
  }
  wire::DecodeResult decoded = wire::Decode({packet.data, packet.dataLength});
  if (!decoded.message) {
    Refuse(connection, decoded.error);
    return;
  }
  Dispatch(connection, *decoded.message);
}

void Worker::Dispatch(Connection& connection, const wire::Message& message) {
  std::string kind = wire::KindName(message);
  if (!connection.welcomed && !std::holds_alternative<wire::Hello>(message)) return Refuse(connection, kind + " before Hello");
  // Relies on the order of the enum: Welcome and the kinds after it come from the server, so a new
  // client message belongs before it.
  if (wire::KindOf(message) >= wire::MessageKind::Welcome) return Refuse(connection, kind + " is the server's to send");
  if (auto* hello = std::get_if<wire::Hello>(&message)) {
    if (connection.welcomed) return Refuse(connection, "a second Hello");
    return OnHello(connection, *hello);
  }
  if (IsRoomMessage(message)) {
    if (!connection.room) return Refuse(connection, kind + " outside a room");
    return OnRoomMessage(connection, message);
  }
  if (std::holds_alternative<wire::LeaveRoom>(message)) {
    if (!connection.room) return Refuse(connection, "LeaveRoom outside a room");
    return LeaveRoom(connection);
  }
  if (connection.room) return Refuse(connection, kind + " while in a room");
  if (std::holds_alternative<wire::JoinRandom>(message)) return OnJoinRandom(connection);
  if (auto* join = std::get_if<wire::JoinRoom>(&message)) return OnJoinRoom(connection, *join);
  // std::get throws on any other kind, so a new client message needs a branch above.
  OnCreateRoom(connection, std::get<wire::CreateRoom>(message));
}

void Worker::OnHello(Connection& connection, const wire::Hello& hello) {
  if (hello.protocolVersion != wire::kProtocolVersion)
    return CutOff(connection, "protocol version " + std::to_string(hello.protocolVersion) + ", this server speaks " +
                                  std::to_string(wire::kProtocolVersion));
  if (hello.appId.empty() || hello.gameVersion.empty())
    return CutOff(connection, "Hello without an application id or game version");
  // Counts first and checks after, so that two workers cannot both take the last place: at a limit
  // of 100, the next Hello makes 101, is refused and puts the count back to 100.
  if (++context_.welcomed > context_.maxClients) {
    --context_.welcomed;
    return CutOff(connection, "the server is full");
  }
  connection.welcomed = true;
  connection.app = Matchmaker::AppKey(hello.appId, hello.gameVersion);
  connection.Send(wire::Welcome{context_.name});
}

void Worker::OnJoinRandom(Connection& connection) {
  auto now = Matchmaker::Clock::now();
  if (auto placement = context_.matchmaker.ReserveRandom(connection.app, now)) {
    if (placement->worker != index_) return Redirect(connection, *placement);
    // The claim can fail, and then the search goes on in the directory. A room the matchmaker
    // lists for this worker must be in rooms_, or at() throws.
    if (context_.matchmaker.ClaimPlace(placement->room, now)) return EnterRoom(connection, *rooms_.at(placement->room));
  }
  if (context_.directory) {
    if (auto remote = context_.directory->FindOpenRoom(connection.app)) {
      connection.Send(*remote);
      return;
    }
  }
  connection.Send(wire::JoinRandomFailed{});
}

void Worker::OnJoinRoom(Connection& connection, const wire::JoinRoom& join) {
  auto worker = context_.matchmaker.WorkerOf(join.room, connection.app);
  if (worker && *worker != index_) return Redirect(connection, Placement{*worker, join.room, 0});
  if (worker && context_.matchmaker.ClaimPlace(join.room, Matchmaker::Clock::now()))
    return EnterRoom(connection, *rooms_.at(join.room));
  // A named room that is unknown, full or otherwise not to be claimed gets the same answer as a
  // failed random join.
  connection.Send(wire::JoinRandomFailed{});
}

void Worker::OnCreateRoom(Connection& connection, const wire::CreateRoom& create) {
  if (create.maxPlayers < 1 || create.maxPlayers > wire::kMaxPlayers)
    return Refuse(connection, "CreateRoom for " + std::to_string(create.maxPlayers) + " players, 1 to " +
                                  std::to_string(wire::kMaxPlayers) + " may play");
  // Only the first worker sends a new room elsewhere: a client it sent on is not sent on again.
  if (index_ == 0 && context_.directory) {
    if (auto remote = context_.directory->LessLoadedServer(context_.matchmaker.players())) {
      remote->maxPlayers = create.maxPlayers;
      connection.Send(*remote);
      return;
    }
  }
  RoomOptions options{create.maxPlayers, create.visible, create.open};
  if (context_.matchmaker.HoldsRooms(index_)) return CreateHere(connection, options);
  Redirect(connection, Placement{context_.matchmaker.LeastLoadedWorker(), "", create.maxPlayers});
}

void Worker::OnRoomMessage(Connection& connection, const wire::Message& message) {
  Room& room = *connection.room;
  // Refuse may cut the client off and so destroy the room, which is why nothing uses the reference
  // afterwards. A refused message also leaves the matchmaker's flags and the dirty set alone.
  if (std::string refusal = room.Handle(connection.player, message); !refusal.empty()) return Refuse(connection, refusal);
  if (auto* flags = std::get_if<wire::SetRoomFlags>(&message))
    context_.matchmaker.FlagsChanged(room.name(), flags->visible, flags->open);
  if (std::holds_alternative<wire::Stream>(message)) dirty_.insert(&room);
}

// Another worker of this server: the client comes back to the same host on that worker's port.
void Worker::Redirect(Connection& connection, const Placement& placement) {
  connection.Send(wire::Redirect{"", context_.ports[placement.worker], placement.room, placement.maxPlayers});
}

// The caller has already claimed the place or made the room; the player number from Join
// identifies the client to the room until it leaves.
void Worker::EnterRoom(Connection& connection, Room& room) {
  connection.room = &room;
  connection.player = room.Join(connection);
}

void Worker::CreateHere(Connection& connection, RoomOptions options) {
  // Other workers may send clients here as soon as the matchmaker knows the room. This same thread
  // serves them, so the room is in rooms_ before their join is handled.
  std::string name = context_.matchmaker.MakeRoom(connection.app, index_, options);
  auto& room = rooms_[name] = std::make_unique<Room>(name, options);
  context_.log.Write("room " + name + " made by " + connection.address);
  EnterRoom(connection, *room);
}

void Worker::LeaveRoom(Connection& connection) {
  Room* room = connection.room;
  if (!room) return;
  room->Leave(connection.player);
  connection.room = nullptr;
  connection.player = 0;
  // A copy, as the room may be destroyed below while its name is still in use.
  std::string name = room->name();
  context_.matchmaker.Left(name);
  if (room->empty()) {
    // Otherwise FlushStreams would follow a pointer to a destroyed room at the end of the tick.
    dirty_.erase(room);
    rooms_.erase(name);
  }
}

void Worker::Refuse(Connection& connection, const std::string& reason) {
  context_.log.Write("refused from " + connection.Describe() + ": " + reason);
  // A single refusal is only logged; the client is told a reason when it is cut off.
  if (!connection.budget.Refused(ClientBudget::Clock::now())) CutOff(connection, "too many refused messages");
}

void Worker::CutOff(Connection& connection, const std::string& reason) {
  context_.log.Write("cut off " + connection.Describe() + ": " + reason);
  // Queued before the disconnect, which waits until outgoing messages are delivered. The room is
  // left at once, but the client counts as welcomed until ENet reports the disconnect.
  connection.Send(wire::Refused{reason});
  LeaveRoom(connection);
  connection.cutOff = true;
  enet_peer_disconnect_later(connection.peer, 0);
}

void Worker::FlushStreams() {
  for (Room* room : dirty_) room->FlushStreams();
  dirty_.clear();
}

}  // namespace grombolt::rooms

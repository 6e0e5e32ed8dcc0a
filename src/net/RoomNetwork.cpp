#include "net/RoomNetwork.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace grombolt::net {
namespace {

// A server said goodbye to gets this long to acknowledge before its peer is dropped.
constexpr auto kGoodbyeTime = std::chrono::seconds(1);
// The current connection, redirects and goodbyes need a few peers at most.
constexpr std::size_t kPeers = 8;

void InitializeEnet() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (enet_initialize() == 0) std::atexit(enet_deinitialize);
  });
}

std::uint32_t Milliseconds(float seconds) {
  return static_cast<std::uint32_t>(std::max(seconds, 0.1f) * 1000.0f);
}

}  // namespace

RoomNetwork::RoomNetwork(std::function<void(LinkEvent)> emit) : emit_(std::move(emit)) { InitializeEnet(); }

RoomNetwork::~RoomNetwork() {
  if (host_) enet_host_destroy(host_);  // resets every peer still held
}

int RoomNetwork::socket() const { return host_ ? host_->socket : -1; }

void RoomNetwork::Open(std::uint64_t session, const RoomClientSettings& settings) {
  Close();
  session_ = session;
  settings_ = settings;
  matchmaking_ = {};
  if (!host_) host_ = enet_host_create(nullptr, kPeers, wire::kChannelCount, 0, 0);
  if (!host_) {
    Fail("could not open a UDP socket");
    return;
  }
  Connect(settings.host, settings.port, std::nullopt);
}

void RoomNetwork::Close() {
  LetGo();
  session_ = 0;
}

void RoomNetwork::Connect(const std::string& host, std::uint16_t port, std::optional<wire::Message> join) {
  const std::string address = host + ":" + std::to_string(port);
  ENetAddress target{};
  if (enet_address_set_host(&target, host.c_str()) != 0) {
    Fail("unknown host " + address);
    return;
  }
  target.port = port;
  ENetPeer* peer = enet_host_connect(host_, &target, wire::kChannelCount, 0);
  if (!peer) {
    Fail("no free connection for " + address);
    return;
  }
  const std::uint32_t timeout = Milliseconds(settings_.timeoutSeconds);
  enet_peer_timeout(peer, 0, timeout, timeout);
  // Pings keep a quiet link acknowledged, so a dead one is noticed within the time-out.
  enet_peer_ping_interval(peer, std::min<std::uint32_t>(ENET_PEER_PING_INTERVAL, timeout / 4));
  connection_ = Connection{peer, host, address, Phase::Handshake,
                           Clock::now() + std::chrono::milliseconds(timeout), std::move(join)};
}

void RoomNetwork::Send(const wire::Message& message) {
  if (!connection_ || connection_->phase != Phase::Ready) return;
  if (std::holds_alternative<wire::JoinRandom>(message)) matchmaking_ = {};
  if (const auto* create = std::get_if<wire::CreateRoom>(&message)) matchmaking_ = *create;
  Transmit(connection_->peer, message);
}

void RoomNetwork::Transmit(ENetPeer* peer, const wire::Message& message) {
  const std::vector<std::uint8_t> bytes = wire::Encode(message);
  const wire::Channel channel = wire::ChannelOf(message);
  const enet_uint32 flags = channel == wire::Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  if (packet && enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) != 0) enet_packet_destroy(packet);
}

void RoomNetwork::Service() {
  if (!host_) return;
  ENetEvent event;
  while (enet_host_service(host_, &event, 0) > 0) Handle(event);
  CheckDeadlines();
}

void RoomNetwork::Handle(const ENetEvent& event) {
  const bool current = connection_ && event.peer == connection_->peer;
  if (event.type == ENET_EVENT_TYPE_RECEIVE) {
    const wire::DecodeResult decoded = wire::Decode({event.packet->data, event.packet->dataLength});
    enet_packet_destroy(event.packet);
    if (!current) return;
    if (decoded.message) {
      Receive(*decoded.message);
    } else {
      Fail(connection_->address + " sent a message this client cannot read: " + decoded.error);
    }
  } else if (event.type == ENET_EVENT_TYPE_CONNECT && current) {
    connection_->phase = Phase::Greeting;
    Transmit(connection_->peer, wire::Hello{wire::kProtocolVersion, settings_.appId, settings_.gameVersion});
  } else if (event.type == ENET_EVENT_TYPE_DISCONNECT && current) {
    const bool ready = connection_->phase == Phase::Ready;
    Fail((ready ? "lost the connection to " : "could not connect to ") + connection_->address);
  } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
    std::erase_if(leaving_, [&](const Leaving& leaving) { return leaving.peer == event.peer; });
  }
}

void RoomNetwork::Receive(const wire::Message& message) {
  if (const auto* refused = std::get_if<wire::Refused>(&message)) {
    Fail(refused->reason);
  } else if (std::holds_alternative<wire::Welcome>(message)) {
    if (connection_->phase != Phase::Greeting) return;
    connection_->phase = Phase::Ready;
    connection_->readySince = host_->serviceTime;
    if (connection_->join) {
      Transmit(connection_->peer, *connection_->join);
      connection_->join.reset();
    } else {
      Emit(message);
    }
  } else if (connection_->phase != Phase::Ready) {
    return;  // nothing but a Welcome or a refusal comes before the Welcome
  } else if (const auto* redirect = std::get_if<wire::Redirect>(&message)) {
    Redirect(*redirect);
  } else {
    Emit(message);
  }
}

void RoomNetwork::Redirect(const wire::Redirect& redirect) {
  wire::Message join = wire::JoinRoom{redirect.room};
  if (redirect.room.empty()) join = wire::CreateRoom{redirect.maxPlayers, matchmaking_.visible, matchmaking_.open};
  const std::string host = redirect.host.empty() ? connection_->host : redirect.host;
  LetGo();
  Connect(host, redirect.port, std::move(join));
}

void RoomNetwork::Fail(const std::string& reason) {
  const bool established = connection_ && connection_->phase == Phase::Ready;
  LetGo();
  if (session_ == 0) return;
  LinkEvent event;
  event.kind = established ? LinkEvent::Kind::ConnectionFailed : LinkEvent::Kind::ConnectingFailed;
  event.session = std::exchange(session_, 0);
  event.reason = reason;
  emit_(std::move(event));
}

void RoomNetwork::LetGo() {
  if (!connection_) return;
  ENetPeer* peer = connection_->peer;
  connection_.reset();
  // What was sent before still goes out, then the goodbye; a peer still connecting is reset at once.
  enet_peer_disconnect_later(peer, 0);
  if (peer->state != ENET_PEER_STATE_DISCONNECTED) leaving_.push_back({peer, Clock::now() + kGoodbyeTime});
}

void RoomNetwork::CheckDeadlines() {
  const Clock::time_point now = Clock::now();
  if (connection_ && connection_->phase != Phase::Ready && now >= connection_->deadline) {
    Fail(connection_->address + " did not answer");
  } else if (connection_ && connection_->phase == Phase::Ready && Silent(*connection_->peer)) {
    Fail("lost the connection to " + connection_->address);
  }
  std::erase_if(leaving_, [&](const Leaving& leaving) {
    if (now < leaving.deadline) return false;
    enet_peer_reset(leaving.peer);
    return true;
  });
}

// ENet gives up on a dead peer only when a resend's timer runs out, which with the doubling of
// those timers can be seconds past its own time-out. Its pings are answered every half second or
// so: a server silent for the whole time-out is gone.
bool RoomNetwork::Silent(const ENetPeer& peer) const {
  return SilentFor(Milliseconds(settings_.timeoutSeconds), host_->serviceTime, peer.lastReceiveTime,
                   connection_->readySince);
}

// ENet notes a receive only when an acknowledgement comes in. Over a link that reorders, the Welcome
// can overtake the acknowledgement of the Hello, and the connection is then ready before anything
// was noted: the silence is counted from the Welcome at the earliest.
bool RoomNetwork::SilentFor(std::uint32_t timeout, std::uint32_t now, std::uint32_t lastReceive, std::uint32_t readySince) {
  const bool heardSince = lastReceive != 0 && ENET_TIME_DIFFERENCE(now, lastReceive) < timeout;
  return !heardSince && ENET_TIME_DIFFERENCE(now, readySince) >= timeout;
}

void RoomNetwork::Emit(wire::Message message) {
  LinkEvent event;
  event.session = session_;
  event.message = std::move(message);
  emit_(std::move(event));
}

}  // namespace grombolt::net

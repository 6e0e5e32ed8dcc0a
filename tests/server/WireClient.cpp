/*
 * Runs a single ENet connection on the calling thread. Nothing is received unless a waiting method
 * runs: these go through Until, which calls Pump, and Pump decodes arriving packets into received
 * and notes a disconnect. WaitFor and WaitForMatchmaking share taken_, so a message found by one
 * is not found again by the other. Both lists outlive a reconnect, which lets EnterAnyRoom follow
 * a Redirect without losing earlier messages.
 */
#include "WireClient.h"

namespace grombolt::rooms::test {

WireClient::WireClient() {
  // A static local, so ENet is initialised once per process however many clients there are.
  static const bool started = enet_initialize() == 0;
  (void)started;
  // No address makes this a client-only host. It has room for one peer, and the zeros leave
  // bandwidth unlimited.
  host_ = enet_host_create(nullptr, 1, wire::kChannelCount, 0, 0);
}

WireClient::~WireClient() {
  if (peer_ && !disconnected) enet_peer_reset(peer_);
  if (host_) enet_host_destroy(host_);
}

bool WireClient::Connect(const std::string& serverHost, std::uint16_t port) {
  // The host has a single peer slot, so an old connection must be released before a new one can be
  // made. A reset frees it at once without telling the server.
  if (peer_ && !disconnected) enet_peer_reset(peer_);
  peer_ = nullptr;
  disconnected = false;
  host = serverHost;
  ENetAddress address{};
  enet_address_set_host(&address, serverHost.c_str());
  address.port = port;
  peer_ = enet_host_connect(host_, &address, wire::kChannelCount, 0);
  if (!peer_) return false;
  bool connected = false;
  auto start = std::chrono::steady_clock::now();
  while (!connected && std::chrono::steady_clock::now() - start < deadline) {
    ENetEvent event;
    if (enet_host_service(host_, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
  }
  return connected;
}

bool WireClient::Join(const std::string& serverHost, std::uint16_t port, const std::string& gameVersion) {
  gameVersion_ = gameVersion;
  if (!Connect(serverHost, port)) return false;
  Send(wire::Hello{wire::kProtocolVersion, appId, gameVersion});
  return WaitFor<wire::Welcome>().has_value();
}

void WireClient::Disconnect() {
  if (!peer_ || disconnected) return;
  enet_peer_disconnect(peer_, 0);
  // The disconnect is only a request until the link is serviced, so this pumps until the server
  // has confirmed it.
  WaitDisconnected();
}

void WireClient::Send(const wire::Message& message) { SendBytes(wire::Encode(message), wire::ChannelOf(message)); }

void WireClient::SendBytes(const std::vector<std::uint8_t>& bytes, wire::Channel channel) {
  enet_uint32 flags = channel == wire::Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  // ENet takes over the packet only when sending succeeds; after a failure it still belongs to the
  // caller.
  if (enet_peer_send(peer_, static_cast<enet_uint8>(channel), packet) < 0) enet_packet_destroy(packet);
  // Sends now, since the test may not service this client again for some time.
  enet_host_flush(host_);
}

bool WireClient::WaitDisconnected() {
  return Until([&] { return disconnected; });
}

void WireClient::Service(int milliseconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < until) Pump(1);
}

std::optional<wire::Message> WireClient::WaitForMatchmaking() {
  std::optional<wire::Message> answer;
  Until([&] {
    // New messages start out as not taken, while earlier marks are kept.
    taken_.resize(received.size());
    for (std::size_t i = 0; i < received.size() && !answer; ++i) {
      const wire::Message& message = received[i];
      if (!taken_[i] && (std::holds_alternative<wire::JoinedRoom>(message) ||
                         std::holds_alternative<wire::JoinRandomFailed>(message) ||
                         std::holds_alternative<wire::Redirect>(message))) {
        taken_[i] = true;
        answer = message;
      }
    }
    return answer.has_value();
  });
  return answer;
}

std::optional<wire::JoinedRoom> WireClient::EnterAnyRoom() {
  Send(wire::JoinRandom{});
  // Three answers cover the longest expected path: a Redirect, a JoinRandomFailed if the room has
  // filled up meanwhile, and the JoinedRoom after creating one.
  for (int hops = 0; hops < 3; ++hops) {
    std::optional<wire::Message> answer = WaitForMatchmaking();
    if (!answer) return std::nullopt;
    if (auto* joined = std::get_if<wire::JoinedRoom>(&*answer)) return *joined;
    if (std::holds_alternative<wire::JoinRandomFailed>(*answer)) {
      Send(wire::CreateRoom{2, true, true});
      continue;
    }
    auto redirect = std::get<wire::Redirect>(*answer);
    // A Redirect without a host means another port on the present one.
    std::string next = redirect.host.empty() ? host : redirect.host;
    Disconnect();
    if (!Join(next, redirect.port, gameVersion_)) return std::nullopt;
    // No room name means that the target should open a new room, with the size given in the
    // Redirect.
    if (redirect.room.empty()) {
      Send(wire::CreateRoom{redirect.maxPlayers, true, true});
    } else {
      Send(wire::JoinRoom{redirect.room});
    }
  }
  return std::nullopt;
}

bool WireClient::Until(const std::function<bool()>& done) {
  auto start = std::chrono::steady_clock::now();
  // Checked before pumping, so a message that has already arrived is found without waiting.
  while (!done()) {
    if (std::chrono::steady_clock::now() - start > deadline) return false;
    Pump(5);
  }
  return true;
}

void WireClient::Pump(int timeoutMs) {
  ENetEvent event;
  int got = enet_host_service(host_, &event, static_cast<enet_uint32>(timeoutMs));
  while (got > 0) {
    if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      wire::DecodeResult decoded = wire::Decode({event.packet->data, event.packet->dataLength});
      if (decoded.message) received.push_back(std::move(*decoded.message));
      enet_packet_destroy(event.packet);
    } else if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == peer_) {
      disconnected = true;
    }
    // Takes the remaining events without waiting again, so one call handles a whole burst.
    got = enet_host_check_events(host_, &event);
  }
}

}  // namespace grombolt::rooms::test

/*
 * Relays packets between pairs of ENet peers, one thread per host. Start creates the hosts and
 * then their loops, which hand events to OnEvent. The two peers of a pair point at each other
 * through their data field, so forwarding needs no lookup or lock.
 */
#include "rooms_load_echo.h"

namespace grombolt::bench {

EchoServer::~EchoServer() { Stop(); }

bool EchoServer::Start(int hosts, std::size_t peersPerHost) {
  enet_initialize();
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  for (int i = 0; i < hosts; ++i) {
    auto host = std::make_unique<Host>();
    // The port is left at 0, so the system picks a free one and ENet stores it in the host's
    // address, where ports() reads it.
    host->host = enet_host_create(&address, peersPerHost, 2, 0, 0);
    if (!host->host) return false;
    hosts_.push_back(std::move(host));
  }
  // Set before the threads exist, or a loop could see false and end at once.
  running_ = true;
  for (auto& host : hosts_) host->thread = std::thread([this, raw = host.get()] { Loop(*raw); });
  return true;
}

void EchoServer::Stop() {
  running_ = false;
  for (auto& host : hosts_) {
    // The loop uses the ENet host, so it is joined before the host is destroyed. The null left
    // behind lets the destructor call Stop again.
    if (host->thread.joinable()) host->thread.join();
    if (host->host) enet_host_destroy(host->host);
    host->host = nullptr;
  }
}

std::vector<std::uint16_t> EchoServer::ports() const {
  std::vector<std::uint16_t> ports;
  for (const auto& host : hosts_) ports.push_back(host->host->address.port);
  return ports;
}

void EchoServer::Loop(Host& host) {
  while (running_) {
    ENetEvent event;
    int got = enet_host_service(host.host, &event, 1);
    while (got > 0) {
      OnEvent(host, event);
      got = enet_host_check_events(host.host, &event);
    }
    enet_host_flush(host.host);
  }
}

void EchoServer::OnEvent(Host& host, ENetEvent& event) {
  auto* partner = static_cast<ENetPeer*>(event.peer->data);
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
      if (host.waiting) {
        host.waiting->data = event.peer;
        event.peer->data = host.waiting;
        host.waiting = nullptr;
      } else {
        host.waiting = event.peer;
      }
      break;
    case ENET_EVENT_TYPE_RECEIVE:
      // A successful send hands the packet to ENet; otherwise it still belongs to this code and is
      // freed here.
      if (!partner || enet_peer_send(partner, event.channelID, event.packet) < 0) enet_packet_destroy(event.packet);
      break;
    case ENET_EVENT_TYPE_DISCONNECT:
      // The one left behind gets no new partner: its later packets are dropped, not sent to a peer
      // slot that a newcomer may take.
      if (partner) partner->data = nullptr;
      if (host.waiting == event.peer) host.waiting = nullptr;
      break;
    case ENET_EVENT_TYPE_NONE: break;
  }
}

}  // namespace grombolt::bench

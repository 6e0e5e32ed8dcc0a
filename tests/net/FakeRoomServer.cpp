/*
 * Plays the server's side of the room protocol over ENet, on the thread that calls it. Pump turns
 * ENet events into counters and decoded messages, and remembers the peer heard from last as
 * client_, which Send and delivered then use. After Vanish there is no host: Pump does nothing,
 * and port must not be called.
 */
#include "FakeRoomServer.h"

#include <enet/enet.h>

#include <stdexcept>

namespace grombolt::net::test {

FakeRoomServer::FakeRoomServer(const char* host) {
  if (enet_initialize() != 0) throw std::runtime_error("ENet did not start");
  ENetAddress address{};
  enet_address_set_host(&address, host);
  // Port 0 lets the system choose a free one; ENet stores the choice in the host's address, where
  // port() reads it.
  address.port = 0;
  host_ = enet_host_create(&address, 8, wire::kChannelCount, 0, 0);
  if (!host_) throw std::runtime_error("the fake server could not listen");
}

FakeRoomServer::~FakeRoomServer() {
  if (host_) enet_host_destroy(host_);
}

std::uint16_t FakeRoomServer::port() const { return host_->address.port; }

void FakeRoomServer::Pump() {
  if (!host_) return;
  ENetEvent event;
  // Waits up to 1 ms for each event, so the loop ends at the first quiet millisecond.
  while (enet_host_service(host_, &event, 1) > 0) {
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
      client_ = event.peer;
      ++connections;
    } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
      if (event.peer == client_) client_ = nullptr;
      ++disconnections;
    } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      const wire::DecodeResult decoded = wire::Decode({event.packet->data, event.packet->dataLength});
      // Decoding is done with the packet's bytes by now; freeing it before the check keeps the
      // throw from leaking it.
      enet_packet_destroy(event.packet);
      if (!decoded.message) throw std::runtime_error("the client sent " + decoded.error);
      received.push_back(*decoded.message);
      client_ = event.peer;
      if (welcome && std::holds_alternative<wire::Hello>(*decoded.message)) Send(wire::Welcome{"fake"});
    }
  }
}

void FakeRoomServer::Send(const wire::Message& message) {
  if (!client_) throw std::runtime_error("the fake server has no client to send to");
  const std::vector<std::uint8_t> bytes = wire::Encode(message);
  const bool reliable = wire::ChannelOf(message) == wire::Channel::Reliable;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  enet_peer_send(client_, static_cast<enet_uint8>(wire::ChannelOf(message)), packet);
  // Sends at once, without waiting for the next Pump.
  enet_host_flush(host_);
}

bool FakeRoomServer::delivered() const {
  // The first list holds commands not yet sent, the second reliable ones sent but not
  // acknowledged.
  return client_ && enet_list_empty(&client_->outgoingCommands) && enet_list_empty(&client_->sentReliableCommands);
}

void FakeRoomServer::Vanish() {
  enet_host_destroy(host_);
  host_ = nullptr;
  client_ = nullptr;
}

}  // namespace grombolt::net::test

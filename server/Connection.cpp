/*
 * Encodes messages for one ENet peer, sends each on the channel its kind calls for, and describes
 * the client for the log.
 */
#include "server/Connection.h"

#include "server/Room.h"

namespace grombolt::rooms {
namespace {

std::string AddressText(const ENetAddress& address) {
  char host[64] = "?";
  enet_address_get_host_ip(&address, host, sizeof host);
  return std::string(host) + ":" + std::to_string(address.port);
}

}  // namespace

Connection::Connection(ENetPeer* connected) : peer(connected), address(AddressText(connected->address)) {}

void Connection::Send(std::span<const std::uint8_t> bytes, wire::Channel channel) {
  enet_uint32 flags = channel == wire::Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  // ENet takes the packet over only when the send succeeds, so a refused one is still ours to
  // destroy.
  if (packet && enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) < 0) enet_packet_destroy(packet);
}

void Connection::Send(const wire::Message& message) { Send(wire::Encode(message), wire::ChannelOf(message)); }

std::string Connection::Describe() const {
  std::string text = address;
  // Room numbers its players from 1, so 0 means none yet.
  if (player) text += " (player " + std::to_string(player) + ", room " + (room ? room->name() : "?") + ")";
  return text;
}

}  // namespace grombolt::rooms

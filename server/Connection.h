#pragma once

// One client connected to a worker's ENet host: its place in a room and its budget.

#include <enet/enet.h>

#include <string>

#include "server/ClientBudget.h"
#include "server/RoomLink.h"

namespace grombolt::rooms {

class Room;

class Connection final : public RoomLink {
 public:
  explicit Connection(ENetPeer* peer);

  void Send(std::span<const std::uint8_t> bytes, wire::Channel channel) override;
  void Send(const wire::Message& message);

  // "address:port", with the player and room once it has them, for the log.
  std::string Describe() const;

  ENetPeer* peer;
  std::string address;
  bool welcomed = false;
  bool cutOff = false;
  std::string app;  // of its Hello
  Room* room = nullptr;
  wire::PlayerNumber player = 0;
  ClientBudget budget;
};

}  // namespace grombolt::rooms

#pragma once

// One client's connection as a room sees it: where the room's messages for that client go.

#include <cstdint>
#include <span>

#include "net/wire/RoomWire.h"

namespace grombolt::rooms {

class RoomLink {
 public:
  virtual ~RoomLink() = default;
  // `bytes` is one encoded message; the link copies what it keeps.
  virtual void Send(std::span<const std::uint8_t> bytes, wire::Channel channel) = 0;
};

}  // namespace grombolt::rooms

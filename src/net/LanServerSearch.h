#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/ServerAddress.h"

namespace grombolt::net {

// Asks the room servers of the local network where they are: sends the discovery probe to the
// room port at `target` (the broadcast address, or one host) and takes the first answer that
// arrives within `seconds`.
class LanServerSearch {
 public:
  static std::optional<ServerAddress> Find(const std::string& target, std::uint16_t port, float seconds);
};

}  // namespace grombolt::net

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace grombolt::net {

// Where a room server listens, written "HOST:PORT".
struct ServerAddress {
  std::string host;
  std::uint16_t port = 0;

  // Null, with `error` saying what is wrong, unless `text` is a host name or address, a colon and
  // a port from 1 to 65535.
  static std::optional<ServerAddress> Parse(std::string_view text, std::string& error);
  std::string text() const { return host + ":" + std::to_string(port); }
};

}  // namespace grombolt::net

/*
 * Splits the text at its last colon and checks the host's characters and the port's range, without
 * looking the host up.
 */
#include "net/ServerAddress.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace grombolt::net {
namespace {

bool IsHostCharacter(char c) {
  // std::isalnum is undefined for negative values, which a plain char can hold, hence the cast.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

}  // namespace

std::optional<ServerAddress> ServerAddress::Parse(std::string_view text, std::string& error) {
  const std::string quoted = "\"" + std::string(text) + "\"";
  // "a:1:2" splits into "a:1" and "2", and the host is then refused for its colon, as any IPv6
  // address is.
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    error = quoted + " is not HOST:PORT";
    return std::nullopt;
  }
  const std::string_view host = text.substr(0, colon);
  const std::string_view port = text.substr(colon + 1);
  if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostCharacter)) {
    error = quoted + " does not start with a host name or IPv4 address";
    return std::nullopt;
  }
  unsigned value = 0;
  const auto [end, problem] = std::from_chars(port.data(), port.data() + port.size(), value);
  // from_chars stops at the first character that is no digit, so comparing `end` refuses "80x".
  if (port.empty() || problem != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535) {
    error = quoted + " has no port from 1 to 65535 after the colon";
    return std::nullopt;
  }
  return ServerAddress{std::string(host), static_cast<std::uint16_t>(value)};
}

}  // namespace grombolt::net

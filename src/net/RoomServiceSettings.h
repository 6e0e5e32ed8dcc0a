#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/ServerAddress.h"

namespace grombolt::net {

// How the room service finds its server. With no `server`, the stored setting "roomServer"
// ("HOST:PORT") names it; with neither, a server on this machine at `localPort` is used, else one
// on the local network, else one started inside the game.
struct RoomServiceSettings {
  static constexpr std::uint16_t kDefaultPort = 40810;

  std::optional<ServerAddress> server;  // the run option --room-server
  std::string appId;                    // empty: the build's application id
  std::uint16_t localPort = kDefaultPort;
  // How long a server on this machine has to answer before the game starts its own.
  float probeSeconds = 1;
  // Then the servers of the local network are asked, at this address (empty: not asked), for this long.
  std::string lanSearchTarget = "255.255.255.255";
  float lanSearchSeconds = 0.3f;
  // A server that does not answer, or a link that goes quiet, fails after this.
  float timeoutSeconds = 4;
};

}  // namespace grombolt::net

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/ServerAddress.h"

namespace grombolt::rooms {
class RoomServer;
}

namespace grombolt::net {

// With no room server configured, co-op looks for one on this machine, then on the local network,
// and when none answers starts one inside the game, so that two copies of the game on one machine
// or one LAN meet with no set-up. A port that something else holds moves the search to the next one.
class LocalServerFinder {
 public:
  struct Attempt {
    ServerAddress address;
    float timeoutSeconds = 0;
  };

  // Where servers of the local network are asked for (empty: nowhere) and how long they have.
  struct LanSearch {
    std::string target;
    float seconds = 0;
  };

  // `probeSeconds` is how long a server on this machine has to answer before one is started. A
  // server started here logs to `logFile` (empty: stderr), apart from the game's own log.
  LocalServerFinder(std::uint16_t firstPort, float probeSeconds, float timeoutSeconds, std::string logFile,
                    LanSearch lan);
  ~LocalServerFinder();  // stops the server started here

  Attempt Begin();
  // The attempt after the last one failed; null, with `error` saying why, when none is left.
  std::optional<Attempt> Next(std::string& error);
  // The last attempt connected: logs which server it was.
  void Connected() const;

 private:
  static constexpr int kPortsToTry = 4;

  Attempt Probe(std::uint16_t port);
  // A server of the local network that answered the search, once per search.
  std::optional<Attempt> SearchLan();
  Attempt ConnectToStarted();
  bool Start(std::uint16_t port, std::string& error);

  std::uint16_t firstPort_;
  float probeSeconds_;
  float timeoutSeconds_;
  std::string logFile_;
  std::uint16_t port_ = 0;
  bool probing_ = false;
  LanSearch lan_;
  bool lanSearched_ = false;
  std::optional<ServerAddress> lanServer_;  // the last attempt's, when it was one of the network's
  std::unique_ptr<rooms::RoomServer> started_;
};

}  // namespace grombolt::net

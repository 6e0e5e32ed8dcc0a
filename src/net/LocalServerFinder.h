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

// With no room server configured, co-op looks for one on this machine and, when none answers,
// starts one inside the game, so that two copies of the game on one machine (or on one LAN, at this
// machine's address) meet with no set-up. A port that something else holds moves the search to
// the next one.
class LocalServerFinder {
 public:
  struct Attempt {
    ServerAddress address;
    float timeoutSeconds = 0;
  };

  // `probeSeconds` is how long a server on this machine has to answer before one is started. A
  // server started here logs to `logFile` (empty: stderr), apart from the game's own log.
  LocalServerFinder(std::uint16_t firstPort, float probeSeconds, float timeoutSeconds, std::string logFile);
  ~LocalServerFinder();  // stops the server started here

  Attempt Begin();
  // The attempt after the last one failed; null, with `error` saying why, when none is left.
  std::optional<Attempt> Next(std::string& error);
  // The last attempt connected: logs which server it was.
  void Connected() const;

 private:
  static constexpr int kPortsToTry = 4;

  Attempt Probe(std::uint16_t port);
  Attempt ConnectToStarted();
  bool Start(std::uint16_t port, std::string& error);

  std::uint16_t firstPort_;
  float probeSeconds_;
  float timeoutSeconds_;
  std::string logFile_;
  std::uint16_t port_ = 0;
  bool probing_ = false;
  std::unique_ptr<rooms::RoomServer> started_;
};

}  // namespace grombolt::net

/*
 * Hands out one connection attempt at a time; the caller tries it, then calls Next after a failure
 * or Connected after a success. Begin must come first, as it sets the port and mode that Next
 * works from. The usual path is a probe of this machine, one LAN search, then a server started on
 * the probed port; a failed start moves on to probing the following port.
 */
#include "net/LocalServerFinder.h"

#include <filesystem>

#include "engine/Log.h"
#include "net/LanServerSearch.h"
#include "server/RoomServer.h"

namespace grombolt::net {
namespace {

constexpr const char* kThisMachine = "127.0.0.1";
// The server started here answers on every interface, so that players on the LAN can reach it.
constexpr const char* kAllInterfaces = "0.0.0.0";
// A few rooms of two for this machine and the LAN: one ENet host on one port is plenty.
constexpr std::size_t kEmbeddedClients = 64;

}  // namespace

LocalServerFinder::LocalServerFinder(std::uint16_t firstPort, float probeSeconds, float timeoutSeconds,
                                     std::string logFile, LanSearch lan)
    : firstPort_(firstPort),
      probeSeconds_(probeSeconds),
      timeoutSeconds_(timeoutSeconds),
      logFile_(std::move(logFile)),
      lan_(std::move(lan)) {}

// Defined here, where RoomServer is a complete type, because the unique_ptr needs that to delete
// it.
LocalServerFinder::~LocalServerFinder() = default;

LocalServerFinder::Attempt LocalServerFinder::Begin() {
  lanSearched_ = false;
  // A server started by an earlier search is kept and used again, without probing.
  return started_ ? ConnectToStarted() : Probe(firstPort_);
}

std::optional<LocalServerFinder::Attempt> LocalServerFinder::Next(std::string& error) {
  // The started server is the last resort, so its failure ends the search.
  if (!probing_) {
    error = "the room server started inside the game on port " + std::to_string(port_) + " did not answer";
    return std::nullopt;
  }
  if (std::optional<Attempt> lan = SearchLan()) return lan;
  std::string startError;
  if (Start(port_, startError)) return ConnectToStarted();
  Log::Info("Room service: cannot start a room server on port " + std::to_string(port_) + ": " + startError);
  // Four ports are tried at most: from 5000, a failed start on 5003 stops because 5004 >= 5004.
  // Port 65535 stops too, since the next one would wrap to 0 in 16 bits.
  if (port_ + 1 >= firstPort_ + kPortsToTry || port_ == 0xFFFF) {
    error = "no room server answered on this machine and none could be started on ports " +
            std::to_string(firstPort_) + " to " + std::to_string(port_) + " (" + startError + ")";
    return std::nullopt;
  }
  return Probe(static_cast<std::uint16_t>(port_ + 1));
}

void LocalServerFinder::Connected() const {
  // Tested first because probing_ is still true during a LAN attempt.
  if (lanServer_) {
    Log::Info("Room service: using the room server found on the local network at " + lanServer_->text());
  } else if (probing_) {
    Log::Info("Room service: using the room server on this machine at " + std::string(kThisMachine) + ":" +
              std::to_string(port_));
  } else {
    Log::Info("Room service: no room server answered on this machine; using the one started inside the game, "
              "listening on all interfaces at port " + std::to_string(port_) +
              (logFile_.empty() ? std::string() : ", its log in " + logFile_));
  }
}

std::optional<LocalServerFinder::Attempt> LocalServerFinder::SearchLan() {
  lanServer_.reset();
  if (lanSearched_ || lan_.target.empty()) return std::nullopt;
  // Set before the search, so that one that finds nothing is not repeated for later ports; Begin
  // clears it.
  lanSearched_ = true;
  lanServer_ = LanServerSearch::Find(lan_.target, firstPort_, lan_.seconds);
  if (!lanServer_) return std::nullopt;
  return Attempt{*lanServer_, timeoutSeconds_};
}

LocalServerFinder::Attempt LocalServerFinder::Probe(std::uint16_t port) {
  lanServer_.reset();
  port_ = port;
  probing_ = true;
  return {ServerAddress{kThisMachine, port}, probeSeconds_};
}

LocalServerFinder::Attempt LocalServerFinder::ConnectToStarted() {
  lanServer_.reset();
  port_ = started_->port();
  probing_ = false;
  return {ServerAddress{kThisMachine, port_}, timeoutSeconds_};
}

bool LocalServerFinder::Start(std::uint16_t port, std::string& error) {
  // The server appends to its log; like the game's own, the log starts afresh with each run.
  if (!logFile_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(logFile_, ignored);
  }
  rooms::ServerSettings settings;
  settings.bind = kAllInterfaces;
  settings.port = port;
  settings.maxClients = kEmbeddedClients;
  settings.workers = 1;
  settings.name = "inside the game";
  settings.log = logFile_;
  auto server = std::make_unique<rooms::RoomServer>(settings);
  if (!server->Start(error)) return false;
  // Kept only once it runs: a server that failed to start is destroyed on return, so started_
  // stays empty and Begin goes on probing.
  started_ = std::move(server);
  return true;
}

}  // namespace grombolt::net

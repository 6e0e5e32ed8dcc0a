#pragma once

// The room server as a library: the stand-alone grombolt-rooms process runs one, the game can
// embed one, and tests run one in-process.

#include <cstdint>
#include <memory>
#include <string>

namespace grombolt::rooms {

struct ServerSettings {
  std::string bind = "0.0.0.0";
  std::uint16_t port = 40810;  // 0: any free port
  std::size_t maxClients = 8000;
  int workers = 0;  // ENet hosts, each on a thread of its own; 0: chosen by the cores and maxClients
  std::string name;
  std::string directory;   // "redis://HOST:PORT", or empty for a server on its own
  std::string publicHost;  // how clients on other servers reach this one, for redirects
  std::string log;         // a file to log to; empty: stderr
};

class RoomServer {
 public:
  explicit RoomServer(ServerSettings settings);
  ~RoomServer();  // stops
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  bool Start(std::string& error);
  void Stop();
  // The port clients connect to first, once started.
  std::uint16_t port() const;

 private:
  class Running;
  ServerSettings settings_;
  std::unique_ptr<Running> running_;
};

}  // namespace grombolt::rooms

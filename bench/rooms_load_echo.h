#pragma once

// The transport's own limit for the load bench: plain ENet hosts that pass every packet from a
// client to the client connected just before or after it, with no decoding and no room logic.

#include <enet/enet.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace grombolt::bench {

class EchoServer {
 public:
  // `hosts` ENet hosts on loopback ports of their own, one thread each.
  bool Start(int hosts, std::size_t peersPerHost);
  void Stop();
  ~EchoServer();
  std::vector<std::uint16_t> ports() const;

 private:
  struct Host {
    ENetHost* host = nullptr;
    ENetPeer* waiting = nullptr;  // connected, its partner not yet
    std::thread thread;
  };
  void Loop(Host& host);
  static void OnEvent(Host& host, ENetEvent& event);

  std::vector<std::unique_ptr<Host>> hosts_;
  std::atomic<bool> running_{false};
};

}  // namespace grombolt::bench

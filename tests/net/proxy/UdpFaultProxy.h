#pragma once

// A UDP proxy that makes a good network bad on purpose: it stands between clients and a server on
// loopback and delays, jitters, drops and reorders the datagrams both ways, from a seed, so that a
// test can see what the room service does over a poor mobile link. Each client gets a socket of its
// own towards the server, which therefore sees as many peers as there are clients.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>

namespace grombolt::net::test {

struct Faults {
  std::chrono::milliseconds delay{0};
  std::chrono::milliseconds jitter{0};  // each datagram's delay is delay ± up to this, evenly
  double loss = 0;                      // the share of datagrams dropped, each way
  double reorder = 0;                   // the share held back by another delay, past their followers
  std::uint32_t seed = 1;
};

struct ProxyCounts {
  std::uint64_t forwarded = 0;
  std::uint64_t dropped = 0;
  // UDP payload bytes forwarded each way.
  std::uint64_t bytesToServer = 0;
  std::uint64_t bytesToClients = 0;
};

class UdpFaultProxy {
 public:
  // Towards a server on this machine's loopback.
  UdpFaultProxy(std::uint16_t serverPort, const Faults& faults);
  ~UdpFaultProxy();
  UdpFaultProxy(const UdpFaultProxy&) = delete;
  UdpFaultProxy& operator=(const UdpFaultProxy&) = delete;

  // Listens on 127.0.0.1:listenPort (0: any free port) and starts forwarding.
  bool Start(std::uint16_t listenPort, std::string& error);
  std::uint16_t port() const { return port_; }
  ProxyCounts counts() const;

 private:
  using Clock = std::chrono::steady_clock;
  struct Datagram {
    Clock::time_point due;
    std::uint64_t order;  // datagrams due at once leave in arrival order
    int fd;               // sent from this socket …
    sockaddr_in to;       // … to here
    std::vector<std::uint8_t> bytes;
    bool operator>(const Datagram& other) const {
      return due != other.due ? due > other.due : order > other.order;
    }
  };

  void Run();
  void Wait();
  void ReceiveFromClients();
  void ReceiveFromServer(int upstream, const sockaddr_in& client);
  int UpstreamFor(const sockaddr_in& client);
  void Schedule(int fd, const sockaddr_in& to, std::vector<std::uint8_t> bytes);
  void SendDue();

  Faults faults_;
  sockaddr_in server_{};
  int listenFd_ = -1;
  int wakeFd_ = -1;
  std::uint16_t port_ = 0;
  std::mt19937 random_;
  std::uint64_t order_ = 0;
  std::map<std::uint64_t, int> upstreams_;  // by the client's address and port
  std::map<int, sockaddr_in> clients_;      // by upstream socket
  std::priority_queue<Datagram, std::vector<Datagram>, std::greater<>> queue_;
  mutable std::mutex countsMutex_;
  ProxyCounts counts_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace grombolt::net::test

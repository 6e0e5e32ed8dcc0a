/*
 * Looks for a room server over UDP. One probe goes out through a temporary socket, then Find waits
 * on that same socket until a datagram parses as an answer or the time runs out. Find blocks its
 * caller meanwhile, and the probe is not repeated, so a lost one ends in null just as silence
 * does.
 */
#include "net/LanServerSearch.h"

#include <enet/enet.h>

#include <array>
#include <chrono>
#include <vector>

#include "engine/Log.h"
#include "net/wire/LanDiscovery.h"

namespace grombolt::net {
namespace {

// Closes the socket on every way out.
class DatagramSocket {
 public:
  DatagramSocket() : socket_(enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM)) {}
  ~DatagramSocket() {
    if (socket_ != ENET_SOCKET_NULL) enet_socket_destroy(socket_);
  }
  DatagramSocket(const DatagramSocket&) = delete;
  DatagramSocket& operator=(const DatagramSocket&) = delete;
  ENetSocket get() const { return socket_; }
  bool valid() const { return socket_ != ENET_SOCKET_NULL; }

 private:
  ENetSocket socket_;
};

bool SendProbe(ENetSocket socket, const std::string& target, std::uint16_t port) {
  ENetAddress to{};
  to.port = port;
  // Only a numeric address is accepted, as this ENet call looks up no names; a host name makes the
  // probe fail before anything is sent.
  if (enet_address_set_host_ip(&to, target.c_str()) != 0) return false;
  std::vector<std::uint8_t> probe = wire::DiscoveryProbe();
  ENetBuffer buffer{probe.data(), probe.size()};
  return enet_socket_send(socket, &to, &buffer, 1) > 0;
}

// The next answer within `milliseconds`, from whichever host sent it.
std::optional<ServerAddress> ReceiveAnswer(ENetSocket socket, enet_uint32 milliseconds) {
  enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
  if (enet_socket_wait(socket, &condition, milliseconds) != 0 || !(condition & ENET_SOCKET_WAIT_RECEIVE)) return std::nullopt;
  std::array<std::uint8_t, 64> bytes{};
  ENetBuffer buffer{bytes.data(), bytes.size()};
  ENetAddress from{};
  const int received = enet_socket_receive(socket, &from, &buffer, 1);
  if (received <= 0) return std::nullopt;
  const std::optional<std::uint16_t> port = wire::ParseDiscoveryAnswer({bytes.data(), static_cast<std::size_t>(received)});
  std::array<char, 64> host{};
  if (!port || enet_address_get_host_ip(&from, host.data(), host.size()) != 0) return std::nullopt;
  // The host is the datagram's source address, but the port is the one written in the answer, not
  // the one it was sent from.
  return ServerAddress{host.data(), *port};
}

}  // namespace

std::optional<ServerAddress> LanServerSearch::Find(const std::string& target, std::uint16_t port, float seconds) {
  DatagramSocket socket;
  if (!socket.valid()) return std::nullopt;
  // Without this option the system refuses to send to a broadcast address.
  enet_socket_set_option(socket.get(), ENET_SOCKOPT_BROADCAST, 1);
  if (!SendProbe(socket.get(), target, port)) {
    Log::Info("Room service: cannot look for room servers on the network at " + target);
    return std::nullopt;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(seconds));
  for (Clock::time_point now = Clock::now(); now < deadline; now = Clock::now()) {
    // The cast rounds down, so one millisecond is added: with 0.4 ms left the wait is 1 ms rather
    // than 0, which would spin until the deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    // Stray datagrams that are no answer are skipped until the time is up.
    if (auto found = ReceiveAnswer(socket.get(), static_cast<enet_uint32>(left + 1))) return found;
  }
  return std::nullopt;
}

}  // namespace grombolt::net

/*
 * Relays UDP datagrams between clients and one loopback server, losing, delaying and reordering
 * some on the way. Start opens the listening socket and a thread that loops: sleep until something
 * arrives or falls due, read the sockets dry, send what is due. Each datagram read goes through
 * Schedule, which drops it or queues it by due time for SendDue. The queue, the socket maps and
 * the random generator are used by that thread alone while it runs, so only the counts need a
 * lock.
 */
#include "UdpFaultProxy.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace grombolt::net::test {
namespace {

constexpr std::size_t kMaxDatagram = 65536;

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Widened to 64 bits before the shift, so that the address keeps all its bits above the 16 of the
// port. Both stay in network byte order, as the key is only compared.
std::uint64_t KeyOf(const sockaddr_in& address) {
  return (std::uint64_t{address.sin_addr.s_addr} << 16) | address.sin_port;
}

sockaddr* Generic(sockaddr_in& address) { return reinterpret_cast<sockaddr*>(&address); }
const sockaddr* Generic(const sockaddr_in& address) { return reinterpret_cast<const sockaddr*>(&address); }

}  // namespace

UdpFaultProxy::UdpFaultProxy(std::uint16_t serverPort, const Faults& faults)
    : faults_(faults), server_(Loopback(serverPort)), random_(faults.seed) {}

UdpFaultProxy::~UdpFaultProxy() {
  // The flag goes first: poll may be waiting with no timeout, and the thread tests the flag again
  // only after the write wakes it. The descriptors are closed after the join, when the thread can
  // no longer use them.
  stopping_ = true;
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    (void)!write(wakeFd_, &one, sizeof one);
    thread_.join();
  }
  for (const auto& [fd, client] : clients_) close(fd);
  if (listenFd_ >= 0) close(listenFd_);
  if (wakeFd_ >= 0) close(wakeFd_);
}

bool UdpFaultProxy::Start(std::uint16_t listenPort, std::string& error) {
  listenFd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  sockaddr_in address = Loopback(listenPort);
  socklen_t length = sizeof address;
  if (listenFd_ < 0 || wakeFd_ < 0 || bind(listenFd_, Generic(address), sizeof address) != 0 ||
      getsockname(listenFd_, Generic(address), &length) != 0) {
    error = std::string("the proxy could not listen: ") + std::strerror(errno);
    return false;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Run(); });
  return true;
}

ProxyCounts UdpFaultProxy::counts() const {
  std::lock_guard lock(countsMutex_);
  return counts_;
}

void UdpFaultProxy::Run() {
  while (!stopping_) {
    Wait();
    ReceiveFromClients();
    for (const auto& [upstream, client] : clients_) ReceiveFromServer(upstream, client);
    SendDue();
  }
}

void UdpFaultProxy::Wait() {
  std::vector<pollfd> fds{{wakeFd_, POLLIN, 0}, {listenFd_, POLLIN, 0}};
  for (const auto& [upstream, client] : clients_) fds.push_back({upstream, POLLIN, 0});
  int timeout = -1;
  if (!queue_.empty()) {
    // Rounded up, because rounding 0.4 ms down to 0 would make poll return at once, over and over,
    // until the datagram is due. One already overdue can give a negative count, raised to 0 since
    // poll takes a negative timeout as no limit.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(queue_.top().due - Clock::now());
    timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
  }
  poll(fds.data(), fds.size(), timeout);
  std::uint64_t wakes = 0;
  if (fds[0].revents & POLLIN) (void)!read(wakeFd_, &wakes, sizeof wakes);
}

void UdpFaultProxy::ReceiveFromClients() {
  std::vector<std::uint8_t> bytes(kMaxDatagram);
  for (;;) {
    sockaddr_in client{};
    socklen_t length = sizeof client;
    const ssize_t count = recvfrom(listenFd_, bytes.data(), bytes.size(), 0, Generic(client), &length);
    // Negative means that the socket is empty or failed; a datagram without payload gives 0 and is
    // still passed on.
    if (count < 0) return;
    const int upstream = UpstreamFor(client);
    if (upstream >= 0) Schedule(upstream, server_, {bytes.begin(), bytes.begin() + count});
  }
}

void UdpFaultProxy::ReceiveFromServer(int upstream, const sockaddr_in& client) {
  std::vector<std::uint8_t> bytes(kMaxDatagram);
  for (;;) {
    const ssize_t count = recv(upstream, bytes.data(), bytes.size(), 0);
    if (count < 0) return;
    Schedule(listenFd_, client, {bytes.begin(), bytes.begin() + count});
  }
}

int UdpFaultProxy::UpstreamFor(const sockaddr_in& client) {
  const auto found = upstreams_.find(KeyOf(client));
  if (found != upstreams_.end()) return found->second;
  const int upstream = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (upstream < 0) return -1;
  // Connected, so that it hears the server alone.
  if (connect(upstream, Generic(server_), sizeof server_) != 0) {
    close(upstream);
    return -1;
  }
  upstreams_[KeyOf(client)] = upstream;
  clients_[upstream] = client;
  return upstream;
}

void UdpFaultProxy::Schedule(int fd, const sockaddr_in& to, std::vector<std::uint8_t> bytes) {
  std::uniform_real_distribution<double> chance(0, 1);
  if (chance(random_) < faults_.loss) {
    std::lock_guard lock(countsMutex_);
    ++counts_.dropped;
    return;
  }
  const auto jitter = faults_.jitter.count();
  std::uniform_int_distribution<std::chrono::milliseconds::rep> spread(-jitter, jitter);
  auto delay = faults_.delay + std::chrono::milliseconds(spread(random_));
  // The extra is longer than the whole jitter range: at 150 ± 30 ms the normal delay is 120 to 180
  // ms, and 61 more makes it 181 to 241, so a datagram held back falls due after any normal one
  // that arrived with it.
  if (chance(random_) < faults_.reorder) delay += faults_.jitter * 2 + std::chrono::milliseconds(1);
  queue_.push({Clock::now() + std::max(delay, std::chrono::milliseconds(0)), order_++, fd, to, std::move(bytes)});
}

void UdpFaultProxy::SendDue() {
  const Clock::time_point now = Clock::now();
  while (!queue_.empty() && queue_.top().due <= now) {
    const Datagram& datagram = queue_.top();
    sendto(datagram.fd, datagram.bytes.data(), datagram.bytes.size(), 0,
           datagram.fd == listenFd_ ? Generic(datagram.to) : nullptr, datagram.fd == listenFd_ ? sizeof datagram.to : 0);
    std::lock_guard lock(countsMutex_);
    ++counts_.forwarded;
    (datagram.fd == listenFd_ ? counts_.bytesToClients : counts_.bytesToServer) += datagram.bytes.size();
    // Popped last, because datagram refers to the queue's top element.
    queue_.pop();
  }
}

}  // namespace grombolt::net::test

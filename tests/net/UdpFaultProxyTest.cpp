// The proxy the poor-link tests rely on: were it to pass everything through untouched, those tests
// would prove nothing.

#include "UdpFaultProxy.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <set>
#include <vector>

#include "PollUntil.h"

namespace grombolt::net::test {
namespace {

// A UDP socket on a free loopback port.
class Socket {
 public:
  // Port 0 has the system choose a free port, which getsockname then reads back for port().
  // Non-blocking, so that Drain returns once nothing is waiting instead of hanging the test.
  Socket() : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0)) {
    sockaddr_in address = To(0);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~Socket() { close(fd_); }
  // A copy would close the same descriptor a second time.
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  std::uint16_t port() const { return port_; }
  void SendTo(std::uint16_t port, std::uint32_t number) const {
    sockaddr_in address = To(port);
    // Sent in the host's byte order, which serves because Drain reads it on the same machine.
    sendto(fd_, &number, sizeof number, 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  // Everything waiting: the numbers, and the port each came from.
  void Drain(std::vector<std::uint32_t>& numbers, std::set<std::uint16_t>* from = nullptr) const {
    std::uint32_t number = 0;
    sockaddr_in source{};
    socklen_t length = sizeof source;
    // An empty socket gives -1, which ends the loop, as does a datagram shorter than the four
    // bytes of a number.
    while (recvfrom(fd_, &number, sizeof number, 0, reinterpret_cast<sockaddr*>(&source), &length) ==
           sizeof number) {
      numbers.push_back(number);
      if (from) from->insert(ntohs(source.sin_port));
    }
  }

 private:
  static sockaddr_in To(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
  }
  int fd_;
  std::uint16_t port_ = 0;
};

TEST(UdpFaultProxyTest, DropsDelaysAndReordersFromItsSeed) {
  Socket server, client;
  UdpFaultProxy proxy(server.port(), Faults{std::chrono::milliseconds(5), std::chrono::milliseconds(3), 0.1, 0.1, 7});
  std::string error;
  ASSERT_TRUE(proxy.Start(0, error)) << error;
  // In batches the sockets' buffers hold whole, so that the proxy sees every one of them.
  constexpr std::uint32_t kBatch = 50, kSent = 8 * kBatch;
  std::vector<std::uint32_t> received;
  for (std::uint32_t sent = 0; sent < kSent;) {
    for (const std::uint32_t end = sent + kBatch; sent < end; ++sent) client.SendTo(proxy.port(), sent);
    // Each batch is waited out before the next, until every number sent so far is counted as
    // forwarded or dropped. Draining meanwhile keeps the server's buffer from filling.
    ASSERT_TRUE(PollUntil([&] { server.Drain(received); },
                          [&] { return proxy.counts().forwarded + proxy.counts().dropped == sent; }));
  }
  // The proxy counts a datagram after sending it, so the last ones may have arrived since the
  // loop's final Drain.
  server.Drain(received);

  EXPECT_EQ(received.size(), proxy.counts().forwarded);
  // At a loss of 0.1 about 40 of the 400 are expected; the bounds of 20 and 80 leave room for
  // chance.
  EXPECT_GT(proxy.counts().dropped, kSent / 20) << "about a tenth is lost";
  EXPECT_LT(proxy.counts().dropped, kSent / 5);
  // Batches do not overlap, so a number out of order was overtaken within its own batch of 50.
  EXPECT_FALSE(std::is_sorted(received.begin(), received.end())) << "some datagrams overtake others";
  EXPECT_EQ(std::set<std::uint32_t>(received.begin(), received.end()).size(), received.size()) << "no copies";
}

TEST(UdpFaultProxyTest, GivesEachClientItsOwnWayToTheServerAndBack) {
  Socket server, first, second;
  // With no faults the delays are 0, and datagrams leave in the order the proxy read them.
  UdpFaultProxy proxy(server.port(), Faults{});
  std::string error;
  ASSERT_TRUE(proxy.Start(0, error)) << error;
  first.SendTo(proxy.port(), 1);
  second.SendTo(proxy.port(), 2);
  std::vector<std::uint32_t> atServer;
  std::set<std::uint16_t> sources;
  ASSERT_TRUE(PollUntil([&] { server.Drain(atServer, &sources); }, [&] { return atServer.size() == 2; }));
  ASSERT_EQ(sources.size(), 2u) << "the server sees two peers";

  // Answers go back through the proxy to the client whose way they came by.
  for (const std::uint16_t source : sources) server.SendTo(source, 10u + source);
  std::vector<std::uint32_t> atFirst, atSecond;
  ASSERT_TRUE(PollUntil(
      [&] {
        first.Drain(atFirst);
        second.Drain(atSecond);
      },
      [&] { return atFirst.size() == 1 && atSecond.size() == 1; }));
  // Each answer is 10 plus the source port it was sent to, and the two ports differ, so equal
  // numbers would mean that one answer reached both clients.
  EXPECT_NE(atFirst[0], atSecond[0]);
}

}  // namespace
}  // namespace grombolt::net::test

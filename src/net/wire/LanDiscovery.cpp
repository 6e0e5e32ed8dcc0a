#include "net/wire/LanDiscovery.h"

#include <algorithm>
#include <array>

namespace grombolt::wire {
namespace {

// A fixed head that says which of the two a datagram is, then two bytes: the probe's version, or
// the answer's port, low byte first.
constexpr std::array<std::uint8_t, 15> kProbe = {0xFF, 0xFF, 'G', 'R', 'O', 'M', 'B', 'O', 'L', 'T', '-', 'R', '?', 1, 0};
constexpr std::array<std::uint8_t, 13> kAnswerHead = {0xFF, 0xFF, 'G', 'R', 'O', 'M', 'B', 'O', 'L', 'T', '-', 'R', '!'};
constexpr std::size_t kAnswerBytes = kAnswerHead.size() + 2;

}  // namespace

std::vector<std::uint8_t> DiscoveryProbe() { return {kProbe.begin(), kProbe.end()}; }

bool IsDiscoveryProbe(std::span<const std::uint8_t> datagram) {
  return std::ranges::equal(datagram, kProbe);
}

std::vector<std::uint8_t> DiscoveryAnswer(std::uint16_t port) {
  std::vector<std::uint8_t> answer(kAnswerHead.begin(), kAnswerHead.end());
  answer.push_back(static_cast<std::uint8_t>(port & 0xFF));
  answer.push_back(static_cast<std::uint8_t>(port >> 8));
  return answer;
}

std::optional<std::uint16_t> ParseDiscoveryAnswer(std::span<const std::uint8_t> datagram) {
  if (datagram.size() != kAnswerBytes || !std::ranges::equal(datagram.first(kAnswerHead.size()), kAnswerHead))
    return std::nullopt;
  const auto port = static_cast<std::uint16_t>(datagram[kAnswerHead.size()] | datagram[kAnswerHead.size() + 1] << 8);
  if (port == 0) return std::nullopt;
  return port;
}

}  // namespace grombolt::wire

#pragma once

// Finding a room server on the local network: a client broadcasts the probe to the room port, and
// every server listening there answers with the port its clients connect to. Both datagrams are
// raw UDP beside the room protocol (the server's ENet host takes them aside before its own
// parsing) and the same size, so an answer never amplifies a forged probe.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace grombolt::wire {

std::vector<std::uint8_t> DiscoveryProbe();
bool IsDiscoveryProbe(std::span<const std::uint8_t> datagram);

std::vector<std::uint8_t> DiscoveryAnswer(std::uint16_t port);
// The port a server's answer names; null for anything that is not an answer.
std::optional<std::uint16_t> ParseDiscoveryAnswer(std::span<const std::uint8_t> datagram);

}  // namespace grombolt::wire

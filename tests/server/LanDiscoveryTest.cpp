/*
 * Checks the LAN discovery datagrams by feeding built probes and answers back to the functions
 * that read them. An answer has to give back its port, and a probe is recognised only when it is
 * byte for byte the probe.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "net/wire/LanDiscovery.h"

namespace grombolt::wire {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(LanDiscoveryTest, AnAnswerCarriesItsPortAndNothingElseReadsAsOne) {
  EXPECT_EQ(ParseDiscoveryAnswer(DiscoveryAnswer(40810)), std::uint16_t{40810});
  // The largest 16-bit port, so both of its bytes have to survive.
  EXPECT_EQ(ParseDiscoveryAnswer(DiscoveryAnswer(65535)), std::uint16_t{65535});

  Bytes longer = DiscoveryAnswer(40810);
  longer.push_back(0);
  Bytes shorter = DiscoveryAnswer(40810);
  shorter.pop_back();
  Bytes otherHead = DiscoveryAnswer(40810);
  // The length and port stay valid here, so only the changed head can cause the refusal.
  otherHead[2] = 'X';
  const struct {
    const char* what;
    Bytes datagram;
  } notAnswers[] = {
      {"empty", {}},
      {"the probe", DiscoveryProbe()},
      {"one byte short", shorter},
      {"one byte long", longer},
      {"another head", otherHead},
      {"port 0", DiscoveryAnswer(0)},
  };
  // An answer announcing port 0 is well formed but is still read as no answer.
  for (const auto& c : notAnswers) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ParseDiscoveryAnswer(c.datagram), std::nullopt);
  }
}

TEST(LanDiscoveryTest, OnlyTheProbeItselfIsAProbe) {
  EXPECT_TRUE(IsDiscoveryProbe(DiscoveryProbe()));
  Bytes longer = DiscoveryProbe();
  longer.push_back(0);
  EXPECT_FALSE(IsDiscoveryProbe(longer));
  EXPECT_FALSE(IsDiscoveryProbe(DiscoveryAnswer(40810)));
  EXPECT_FALSE(IsDiscoveryProbe(Bytes{}));
}

}  // namespace
}  // namespace grombolt::wire

// libFuzzer entry point for the room wire decoder, which reads every packet a client sends the room
// server. Besides never crashing, whatever it accepts must encode back to the very same bytes: the
// format has one way of writing each message.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "net/wire/RoomWire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace grombolt::wire;
  const std::span<const std::uint8_t> bytes(data, size);
  const DecodeResult decoded = Decode(bytes);
  if (!decoded.message) {
    if (decoded.error.empty()) std::abort();
    return 0;
  }
  const std::vector<std::uint8_t> encoded = Encode(*decoded.message);
  if (!std::equal(encoded.begin(), encoded.end(), bytes.begin(), bytes.end())) std::abort();
  return 0;
}

// Replays the fuzzing corpus of the wire decoder: no input may crash it, a refusal always says why,
// and whatever it accepts encodes back to the very same bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "net/wire/RoomWire.h"

namespace grombolt::wire {
namespace {

TEST(RoomWireCorpus, EveryInputIsReadSafelyAndWhatIsAcceptedEncodesTheSame) {
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(GROMBOLT_ROOM_WIRE_CORPUS)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ++files;
    DecodeResult decoded = Decode(bytes);
    if (!decoded.message) {
      EXPECT_FALSE(decoded.error.empty());
      continue;
    }
    EXPECT_EQ(Encode(*decoded.message), bytes);
  }
  EXPECT_GT(files, 0u);
}

}  // namespace
}  // namespace grombolt::wire

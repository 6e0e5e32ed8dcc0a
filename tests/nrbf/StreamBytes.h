#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace grombolt::nrbf::test {

// Builds small hand-made streams: hex for record bytes, helpers for the fields that are tedious
// to spell in hex, and a mark at the byte where the reader is expected to fail.
class StreamBytes {
 public:
  StreamBytes& Hex(std::string_view hex);  // pairs of hex digits, spaces ignored
  StreamBytes& Int32(std::int32_t value);
  StreamBytes& Text(std::string_view text);  // with its 7-bit encoded length
  StreamBytes& Header(std::int32_t rootId = 1);
  StreamBytes& Mark();

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::size_t mark() const { return mark_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t mark_ = 0;
};

}  // namespace grombolt::nrbf::test

/*
 * Appends hand-written record fields to one growing buffer. Each step returns the same builder, so
 * the order of calls is the order of bytes. The header is composed from the hex and integer steps.
 */
#include "StreamBytes.h"

#include <stdexcept>
#include <string>

namespace grombolt::nrbf::test {

StreamBytes& StreamBytes::Hex(std::string_view hex) {
  std::string digits;
  for (char c : hex) {
    if (c != ' ') digits.push_back(c);
  }
  if (digits.size() % 2 != 0) throw std::invalid_argument("odd hex: " + std::string(hex));
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    bytes_.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  }
  return *this;
}

StreamBytes& StreamBytes::Int32(std::int32_t value) {
  // Bytes go out lowest first, so 263 gives 07 01 00 00 and -1 gives four FF bytes.
  const auto bits = static_cast<std::uint32_t>(value);
  for (unsigned shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(bits >> shift));
  return *this;
}

StreamBytes& StreamBytes::Text(std::string_view text) {
  // Seven bits go in each byte, low bits first, with the top bit set while more follow: 200
  // becomes C8 01, and empty text a single 00.
  auto length = static_cast<std::uint32_t>(text.size());
  while (length >= 0x80) {
    bytes_.push_back(static_cast<std::uint8_t>(length | 0x80u));
    length >>= 7;
  }
  bytes_.push_back(static_cast<std::uint8_t>(length));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  return *this;
}

StreamBytes& StreamBytes::Header(std::int32_t rootId) {
  return Hex("00").Int32(rootId).Hex("FFFFFFFF 01000000 00000000");
}

StreamBytes& StreamBytes::Mark() {
  // Marks the offset of the next byte to be appended; a later call replaces it.
  mark_ = bytes_.size();
  return *this;
}

}  // namespace grombolt::nrbf::test

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/nrbf.h"

namespace grombolt::nrbf {

// Appends the format's little-endian fields to a growing buffer.
class ByteSink {
 public:
  void WriteByte(std::uint8_t byte) { bytes_.push_back(byte); }
  void WriteInt32(std::int32_t value);
  void WriteCount(std::size_t count);  // a length or count field, which must fit an int32
  // A string with a 7-bit encoded byte length.
  void WriteString(std::string_view text);
  void WritePrimitive(const Primitive& primitive);

  std::vector<std::uint8_t> Take() && { return std::move(bytes_); }

 private:
  template <class T>
  void WriteLittleEndian(T value);
  void WriteChar(char16_t character);
  void WriteDateTime(const DateTime& dateTime);

  std::vector<std::uint8_t> bytes_;
};

}  // namespace grombolt::nrbf

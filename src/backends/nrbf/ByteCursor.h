#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/nrbf.h"

namespace grombolt::nrbf {

// Reads the format's little-endian fields from a byte buffer; running past the end raises a
// FormatError at the field that did not fit.
class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t offset() const { return offset_; }
  std::size_t remaining() const { return bytes_.size() - offset_; }

  std::uint8_t ReadByte();
  std::int32_t ReadInt32();
  // A string with a 7-bit encoded byte length, UTF-8 as stored.
  std::string ReadString();
  Primitive ReadPrimitive(PrimitiveType type);

  [[noreturn]] void Fail(const std::string& message) const;

 private:
  template <class T>
  T ReadLittleEndian();
  std::size_t ReadLengthPrefix();
  char16_t ReadChar();
  std::span<const std::uint8_t> Take(std::size_t count);

  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};

}  // namespace grombolt::nrbf

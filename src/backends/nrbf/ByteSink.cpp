/*
 * Encodes values onto the end of a byte vector in the layout ByteCursor reads back. WritePrimitive
 * picks the encoding from the variant's active alternative and writes no type code, so the caller
 * has to record the type separately. Numbers go out byte by byte through WriteByte, and the range
 * checks throw a WriteError before the field's first byte is appended.
 */
#include "backends/nrbf/ByteSink.h"

#include <bit>
#include <limits>
#include <string>
#include <type_traits>

namespace grombolt::nrbf {

namespace {
constexpr std::int64_t kDateTimeTicksLimit = std::int64_t{1} << 62;
}

void ByteSink::WriteInt32(std::int32_t value) { WriteLittleEndian(value); }

void ByteSink::WriteCount(std::size_t count) {
  if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw WriteError("count " + std::to_string(count) + " does not fit an int32");
  }
  WriteInt32(static_cast<std::int32_t>(count));
}

void ByteSink::WriteString(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw WriteError("a string of " + std::to_string(text.size()) + " bytes is too long");
  }
  auto length = static_cast<std::uint32_t>(text.size());
  // The low seven bits go out first, with 0x80 set while more follow: 300 becomes AC 02, and a
  // length of 0 is the single byte 00.
  while (length >= 0x80) {
    WriteByte(static_cast<std::uint8_t>(length | 0x80u));
    length >>= 7;
  }
  WriteByte(static_cast<std::uint8_t>(length));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void ByteSink::WritePrimitive(const Primitive& primitive) {
  std::visit(
      [this](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        // bool has no unsigned counterpart, so it can't go through WriteLittleEndian; char16_t
        // would compile there but come out as two raw bytes instead of UTF-8.
        if constexpr (std::is_same_v<T, bool>) {
          WriteByte(value ? 1 : 0);
        } else if constexpr (std::is_same_v<T, char16_t>) {
          WriteChar(value);
        } else if constexpr (std::is_same_v<T, Decimal>) {
          WriteString(value.text);
        } else if constexpr (std::is_same_v<T, TimeSpan>) {
          WriteLittleEndian(value.ticks);
        } else if constexpr (std::is_same_v<T, DateTime>) {
          WriteDateTime(value);
        } else {
          WriteLittleEndian(value);
        }
      },
      primitive);
}

template <class T>
void ByteSink::WriteLittleEndian(T value) {
  if constexpr (std::is_floating_point_v<T>) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    WriteLittleEndian(std::bit_cast<Bits>(value));
  } else {
    // Going through the unsigned type of the same width keeps sign bits out of the upper bytes:
    // int16 -2 becomes 0xFFFE and is written FE FF.
    const auto bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
    for (std::size_t i = 0; i < sizeof(T); ++i) WriteByte(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
}

void ByteSink::WriteChar(char16_t character) {
  const std::uint32_t code = character;
  if (code >= 0xD800 && code <= 0xDFFF) {
    throw WriteError("char " + std::to_string(code) + " is a lone surrogate, which UTF-8 cannot carry");
  }
  if (code < 0x80) {
    WriteByte(static_cast<std::uint8_t>(code));
  } else if (code < 0x800) {
    WriteByte(static_cast<std::uint8_t>(0xC0u | (code >> 6)));
    WriteByte(static_cast<std::uint8_t>(0x80u | (code & 0x3Fu)));
  } else {
    // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
    WriteByte(static_cast<std::uint8_t>(0xE0u | (code >> 12)));
    WriteByte(static_cast<std::uint8_t>(0x80u | ((code >> 6) & 0x3Fu)));
    WriteByte(static_cast<std::uint8_t>(0x80u | (code & 0x3Fu)));
  }
}

// The kind of clock rides in the top two bits of the ticks.
void ByteSink::WriteDateTime(const DateTime& dateTime) {
  // Negative ticks, or ticks of 2^62 and more, would spill into the kind bits, and a kind above 3
  // would lose its high bits in the shift.
  if (dateTime.ticks < 0 || dateTime.ticks >= kDateTimeTicksLimit || dateTime.kind > 3) {
    throw WriteError("DateTime ticks " + std::to_string(dateTime.ticks) + " of kind " +
                     std::to_string(dateTime.kind) + " are out of range");
  }
  WriteLittleEndian(static_cast<std::uint64_t>(dateTime.ticks) |
                    (static_cast<std::uint64_t>(dateTime.kind) << 62));
}

}  // namespace grombolt::nrbf

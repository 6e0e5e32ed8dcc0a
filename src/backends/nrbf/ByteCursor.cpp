/*
 * Decodes fields from a byte span by moving one shared offset forward. Each read goes through
 * Take, which checks the bounds, hands back a view of the next bytes and advances, so fields must
 * be read in the order they are stored. ReadPrimitive picks the decoding from a type the caller
 * already has, since the value's own bytes don't carry it. Malformed fields end in a FormatError
 * with a byte offset.
 */
#include "backends/nrbf/ByteCursor.h"

#include <bit>
#include <type_traits>
#include <utility>

#include "backends/nrbf/FormatError.h"

namespace grombolt::nrbf {

namespace {
constexpr std::uint64_t kDateTimeTicksMask = (std::uint64_t{1} << 62) - 1;
}

std::uint8_t ByteCursor::ReadByte() { return Take(1)[0]; }

std::int32_t ByteCursor::ReadInt32() { return ReadLittleEndian<std::int32_t>(); }

std::string ByteCursor::ReadString() {
  const std::size_t length = ReadLengthPrefix();
  const auto text = Take(length);
  return {text.begin(), text.end()};
}

Primitive ByteCursor::ReadPrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return Primitive{std::in_place_type<bool>, ReadByte() != 0};
    case PrimitiveType::Byte: return Primitive{std::in_place_type<std::uint8_t>, ReadByte()};
    case PrimitiveType::Char: return Primitive{std::in_place_type<char16_t>, ReadChar()};
    case PrimitiveType::Decimal: return Primitive{Decimal{ReadString()}};
    case PrimitiveType::Double: return Primitive{ReadLittleEndian<double>()};
    case PrimitiveType::Int16: return Primitive{ReadLittleEndian<std::int16_t>()};
    case PrimitiveType::Int32: return Primitive{ReadLittleEndian<std::int32_t>()};
    case PrimitiveType::Int64: return Primitive{ReadLittleEndian<std::int64_t>()};
    case PrimitiveType::SByte: return Primitive{ReadLittleEndian<std::int8_t>()};
    case PrimitiveType::Single: return Primitive{ReadLittleEndian<float>()};
    case PrimitiveType::TimeSpan: return Primitive{TimeSpan{ReadLittleEndian<std::int64_t>()}};
    case PrimitiveType::DateTime: {
      // For raw 0x4000000000000005 the mask keeps ticks 5 and the shift leaves kind 1, so the
      // ticks are never negative.
      const auto raw = ReadLittleEndian<std::uint64_t>();
      return Primitive{DateTime{static_cast<std::int64_t>(raw & kDateTimeTicksMask),
                                static_cast<std::uint8_t>(raw >> 62)}};
    }
    case PrimitiveType::UInt16: return Primitive{ReadLittleEndian<std::uint16_t>()};
    case PrimitiveType::UInt32: return Primitive{ReadLittleEndian<std::uint32_t>()};
    case PrimitiveType::UInt64: return Primitive{ReadLittleEndian<std::uint64_t>()};
  }
  Fail("invalid primitive type " + std::to_string(static_cast<int>(type)));
}

void ByteCursor::Fail(const std::string& message) const { throw FormatError(message, offset_); }

template <class T>
T ByteCursor::ReadLittleEndian() {
  if constexpr (std::is_floating_point_v<T>) {
    using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    return std::bit_cast<T>(ReadLittleEndian<Bits>());
  } else {
    using Unsigned = std::make_unsigned_t<T>;
    const auto field = Take(sizeof(T));
    std::uint64_t value = 0;
    // Each byte is widened before the shift, because a shift by 32 or more would not fit an int.
    // FE FF read as int16 gives 0xFFFE, which the casts through Unsigned turn into -2.
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= std::uint64_t{field[i]} << (8 * i);
    return static_cast<T>(static_cast<Unsigned>(value));
  }
}

std::size_t ByteCursor::ReadLengthPrefix() {
  const std::size_t start = offset_;
  std::uint32_t length = 0;
  // Seven bits per byte, lowest group first: AC 02 gives 0x2C + (2 << 7) = 300. The shifts run 0,
  // 7, 14, 21, 28, so at most five bytes are read.
  for (unsigned shift = 0; shift < 35; shift += 7) {
    const std::uint8_t byte = ReadByte();
    length |= static_cast<std::uint32_t>(byte & 0x7Fu) << shift;
    if ((byte & 0x80u) != 0) continue;
    // The fifth byte starts at bit 28, so only its low three bits fit below bit 31; 0x08 would
    // already give 2^31.
    if (shift == 28 && byte > 0x07) throw FormatError("string length does not fit 31 bits", start);
    return length;
  }
  throw FormatError("string length runs past five bytes", start);
}

// A char is one UTF-16 code unit stored as UTF-8, so one to three bytes and never a surrogate.
char16_t ByteCursor::ReadChar() {
  const std::size_t start = offset_;
  const std::uint8_t lead = ReadByte();
  if (lead < 0x80) return lead;
  // C0 and C1 could only start overlong two-byte forms, so they count as no lead at all, as do
  // stray continuation bytes and the leads of four-byte sequences.
  const unsigned continuation = (lead >= 0xE0 && lead < 0xF0) ? 2 : (lead >= 0xC2 && lead < 0xE0) ? 1 : 0;
  if (continuation == 0) throw FormatError("char is not a UTF-8 sequence of one to three bytes", start);
  std::uint32_t code = lead & (continuation == 1 ? 0x1Fu : 0x0Fu);
  for (unsigned i = 0; i < continuation; ++i) {
    const std::uint8_t byte = ReadByte();
    if ((byte & 0xC0u) != 0x80u) throw FormatError("char has a broken UTF-8 sequence", start);
    code = (code << 6) | (byte & 0x3Fu);
  }
  const bool overlong = continuation == 2 && code < 0x800;
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate) throw FormatError("char has an invalid UTF-8 encoding", start);
  return static_cast<char16_t>(code);
}

std::span<const std::uint8_t> ByteCursor::Take(std::size_t count) {
  // Comparing with remaining() avoids offset_ + count, which could wrap around. offset_ has not
  // moved yet, so Fail reports where the field begins.
  if (count > remaining()) {
    Fail("unexpected end of input: " + std::to_string(count) + " bytes needed, " +
         std::to_string(remaining()) + " left");
  }
  const auto field = bytes_.subspan(offset_, count);
  offset_ += count;
  return field;
}

}  // namespace grombolt::nrbf

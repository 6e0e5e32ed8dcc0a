/*
 * Turns messages into bytes and back. Encode writes a kind byte and then walks the message's
 * Fields list with a Writer; Decode finds the kind in kKinds and walks the same list with a
 * Reader, so both directions share one field order. A Reader keeps its first error and then stops
 * reading, which lets the field lists run to their end without checks; DecodeAs looks at the error
 * once and drops the half-filled message. Limits on texts and lists are enforced when reading,
 * while the Writer only makes sure that a count fits its 16 bits.
 */
#include "net/wire/RoomWire.h"

#include <array>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace grombolt::wire {
namespace {

// Redirect names a host, which may be a full DNS name rather than one of the short names above.
constexpr std::size_t kMaxHostBytes = 253;

// The variant's index picks the entry, so one out of place would send a message under another
// kind's byte and have it read back by the wrong field list. The name appears in decoding errors.
struct KindName {
  MessageKind kind;
  const char* name;
};
// In the order of the Message variant's alternatives.
constexpr std::array<KindName, std::variant_size_v<Message>> kKinds{{
    {MessageKind::Hello, "Hello"},
    {MessageKind::JoinRandom, "JoinRandom"},
    {MessageKind::JoinRoom, "JoinRoom"},
    {MessageKind::CreateRoom, "CreateRoom"},
    {MessageKind::LeaveRoom, "LeaveRoom"},
    {MessageKind::SetRoomFlags, "SetRoomFlags"},
    {MessageKind::LoadLevel, "LoadLevel"},
    {MessageKind::Call, "Call"},
    {MessageKind::Stream, "Stream"},
    {MessageKind::Create, "Create"},
    {MessageKind::Destroy, "Destroy"},
    {MessageKind::Transfer, "Transfer"},
    {MessageKind::Welcome, "Welcome"},
    {MessageKind::Refused, "Refused"},
    {MessageKind::Redirect, "Redirect"},
    {MessageKind::JoinedRoom, "JoinedRoom"},
    {MessageKind::JoinRandomFailed, "JoinRandomFailed"},
    {MessageKind::PlayerEntered, "PlayerEntered"},
    {MessageKind::PlayerLeft, "PlayerLeft"},
    {MessageKind::MasterSwitched, "MasterSwitched"},
    {MessageKind::RoomFlags, "RoomFlags"},
    {MessageKind::LevelLoad, "LevelLoad"},
    {MessageKind::CallFrom, "CallFrom"},
    {MessageKind::StreamFrom, "StreamFrom"},
    {MessageKind::Created, "Created"},
    {MessageKind::Destroyed, "Destroyed"},
    {MessageKind::OwnerChanged, "OwnerChanged"},
}};

// A string field and the most bytes it may hold.
template <class S>
struct Text {
  // A reference, so that the Reader can assign straight into the message's field.
  S& text;
  std::size_t limit;
};
// Deduces S as const std::string from a message being written and as std::string from one being
// read, which selects the Writer's or the Reader's overload.
template <class S>
Text(S&, std::size_t) -> Text<S>;

// Each message lists its fields once, in wire order; the writer and the reader both walk that list.
template <class M, class T>
concept Like = std::same_as<std::remove_const_t<M>, T>;

// Like accepts const Hello, which Encode passes, as well as the plain Hello that DecodeAs fills.
// The order of the lines is the wire format: swapping two of them breaks exchange with a peer
// built before the swap. The names only serve error texts and are not sent.
template <class F, Like<Hello> M>
void Fields(F& f, M& m) {
  f("protocol version", m.protocolVersion);
  f("application id", Text{m.appId, kMaxNameBytes});
  f("game version", Text{m.gameVersion, kMaxNameBytes});
}
// These messages are their kind byte alone; DecodeAs refuses anything that follows it.
template <class F, class M>
  requires Like<M, JoinRandom> || Like<M, LeaveRoom> || Like<M, JoinRandomFailed>
void Fields(F&, M&) {}
template <class F, Like<JoinRoom> M>
void Fields(F& f, M& m) {
  f("room", Text{m.room, kMaxNameBytes});
}
template <class F, Like<CreateRoom> M>
void Fields(F& f, M& m) {
  f("player limit", m.maxPlayers);
  f("visible", m.visible);
  f("open", m.open);
}
// Both kinds have the same body and differ only in the kind byte. Visible but not open makes three
// bytes in all: the kind, 1, 0.
template <class F, class M>
  requires Like<M, SetRoomFlags> || Like<M, RoomFlags>
void Fields(F& f, M& m) {
  f("visible", m.visible);
  f("open", m.open);
}
template <class F, class M>
  requires Like<M, LoadLevel> || Like<M, LevelLoad>
void Fields(F& f, M& m) {
  f("scene", Text{m.scene, kMaxNameBytes});
}
template <class F, Like<Call> M>
void Fields(F& f, M& m) {
  f("view", m.view);
  f("method", Text{m.method, kMaxNameBytes});
  f("arguments", m.arguments);
}
template <class F, Like<Stream> M>
void Fields(F& f, M& m) {
  f("view", m.view);
  f("values", m.values);
}
template <class F, Like<Create> M>
void Fields(F& f, M& m) {
  f("view", m.view);
  f("scene object", m.sceneObject);
  f("template", Text{m.templateName, kMaxNameBytes});
  f("position", m.position);
  f("rotation", m.rotation);
}
template <class F, class M>
  requires Like<M, Destroy> || Like<M, Destroyed>
void Fields(F& f, M& m) {
  f("view", m.view);
}
template <class F, class M>
  requires Like<M, Transfer> || Like<M, OwnerChanged>
void Fields(F& f, M& m) {
  f("view", m.view);
  f("owner", m.owner);
}
template <class F, Like<Welcome> M>
void Fields(F& f, M& m) {
  f("server", Text{m.server, kMaxNameBytes});
}
template <class F, Like<Refused> M>
void Fields(F& f, M& m) {
  f("reason", Text{m.reason, kMaxReasonBytes});
}
template <class F, Like<Redirect> M>
void Fields(F& f, M& m) {
  f("host", Text{m.host, kMaxHostBytes});
  f("port", m.port);
  f("room", Text{m.room, kMaxNameBytes});
  f("player limit", m.maxPlayers);
}
template <class F, Like<JoinedRoom> M>
void Fields(F& f, M& m) {
  f("room", Text{m.room, kMaxNameBytes});
  f("you", m.you);
  f("master", m.master);
  f("player limit", m.maxPlayers);
  f("visible", m.visible);
  f("open", m.open);
  f("players", m.players);
  f("level", Text{m.level, kMaxNameBytes});
}
template <class F, class M>
  requires Like<M, PlayerEntered> || Like<M, PlayerLeft>
void Fields(F& f, M& m) {
  f("player", m.player);
}
template <class F, Like<MasterSwitched> M>
void Fields(F& f, M& m) {
  f("master", m.master);
}
template <class F, Like<CallFrom> M>
void Fields(F& f, M& m) {
  f("from", m.from);
  f("view", m.view);
  f("method", Text{m.method, kMaxNameBytes});
  f("arguments", m.arguments);
}
template <class F, Like<StreamFrom> M>
void Fields(F& f, M& m) {
  f("from", m.from);
  f("view", m.view);
  f("values", m.values);
}
template <class F, Like<Created> M>
void Fields(F& f, M& m) {
  f("owner", m.owner);
  f("view", m.view);
  f("scene object", m.sceneObject);
  f("template", Text{m.templateName, kMaxNameBytes});
  f("position", m.position);
  f("rotation", m.rotation);
}

// Writes fields one after another without names or padding. The overloads for compound types break
// their value down until the integral one appends the bytes.
class Writer {
 public:
  std::vector<std::uint8_t> bytes;

  template <std::integral T>
  void operator()(const char*, T value) {
    using U = std::make_unsigned_t<T>;
    // Shifting works on the unsigned form, lowest byte first, so the layout does not depend on the
    // machine: a 16-bit 0x1234 becomes 0x34, 0x12, and a 32-bit -2 becomes 0xFE, 0xFF, 0xFF, 0xFF.
    auto bits = static_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  // bool is an integral type too, but overload resolution prefers this non-template; the template
  // would not compile for it, since make_unsigned has no bool form.
  void operator()(const char* field, bool value) { (*this)(field, static_cast<std::uint8_t>(value ? 1 : 0)); }
  // The float's bits travel as they are. No check is made here, so a caller must keep out NaN and
  // infinity, which the Reader refuses.
  void operator()(const char* field, float value) { (*this)(field, std::bit_cast<std::uint32_t>(value)); }
  void operator()(const char* field, const Vector2& v) {
    (*this)(field, v.x), (*this)(field, v.y);
  }
  void operator()(const char* field, const Vector3& v) {
    (*this)(field, v.x), (*this)(field, v.y), (*this)(field, v.z);
  }
  void operator()(const char* field, const Quaternion& q) {
    (*this)(field, q.x), (*this)(field, q.y), (*this)(field, q.z), (*this)(field, q.w);
  }
  void operator()(const char* field, Text<const std::string> text) {
    // The text's limit is not looked at here. A longer text is still written, up to 65535 bytes,
    // and refused by the receiver, so callers have to keep to the limit.
    Count(field, text.text.size());
    bytes.insert(bytes.end(), text.text.begin(), text.text.end());
  }
  void operator()(const char* field, const std::vector<PlayerNumber>& players) {
    Count(field, players.size());
    for (PlayerNumber player : players) (*this)(field, player);
  }
  void operator()(const char* field, const Values& values) {
    Count(field, values.size());
    // Each value is preceded by a type byte, one more than its place in the variant: the first
    // alternative is sent as 1. Reordering the alternatives would therefore change the format.
    for (const Value& value : values) {
      (*this)(field, static_cast<std::uint8_t>(value.index() + 1));
      std::visit([&](const auto& payload) { (*this)(field, payload); }, value);
    }
  }
  void operator()(const char* field, const WeaponCode& weapon) { (*this)(field, weapon.code); }

 private:
  // A count that does not fit its 16 bits would garble every field after it: that is a caller's
  // bug, not something to put on the wire.
  void Count(const char* field, std::size_t count) {
    // 65535 still fits; 65536 would be cut to 0 and its contents read as the next fields.
    if (count > 0xFFFF) throw std::length_error(std::string("room message field too long: ") + field);
    (*this)("", static_cast<std::uint16_t>(count));
  }
};

// Walks a message's bytes from front to back. It holds only views of the bytes and the message
// name, so both must outlive it. Once an error is set, Take lets nothing more be read.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, const char* message) : bytes_(bytes), message_(message) {}

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // Cannot wrap below zero, as at_ moves only past bytes that Take has found to be there.
  std::size_t left() const { return bytes_.size() - at_; }
  void Fail(const std::string& why) {
    // The first error is the cause and later ones only follow from it, so it is not replaced.
    if (error_.empty()) error_ = std::string(message_) + ": " + why;
  }

  template <std::integral T>
  void operator()(const char* field, T& value) {
    // When the bytes run short the value keeps what it had, and at_ does not move.
    if (!Take(field, sizeof(T))) return;
    std::make_unsigned_t<T> bits = 0;
    // Each byte is widened to the target's unsigned type before the shift; left as an int, the
    // upper bytes of a 64-bit value would be shifted past its width. 0x34, 0x12 gives 0x1234
    // again.
    for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<decltype(bits)>(bytes_[at_ + i]) << (8 * i);
    at_ += sizeof(T);
    value = static_cast<T>(bits);
  }
  void operator()(const char* field, bool& value) {
    std::uint8_t byte = 0;
    (*this)(field, byte);
    if (failed()) return;
    // A 2 is refused, not taken as true, so each flag has just one written form.
    if (byte > 1) Fail(std::string(field) + " is " + std::to_string(byte) + ", not 0 or 1");
    value = byte == 1;
  }
  void operator()(const char* field, float& value) {
    std::uint32_t bits = 0;
    (*this)(field, bits);
    if (failed()) return;
    value = std::bit_cast<float>(bits);
    // Vectors and quaternions read their components through this overload, so one bad component
    // fails the whole message.
    if (!std::isfinite(value)) Fail(std::string(field) + " is not a finite number");
  }
  void operator()(const char* field, Vector2& v) {
    (*this)(field, v.x), (*this)(field, v.y);
  }
  void operator()(const char* field, Vector3& v) {
    (*this)(field, v.x), (*this)(field, v.y), (*this)(field, v.z);
  }
  void operator()(const char* field, Quaternion& q) {
    (*this)(field, q.x), (*this)(field, q.y), (*this)(field, q.z), (*this)(field, q.w);
  }
  void operator()(const char* field, Text<std::string> text) {
    std::size_t count = Count(field, text.limit, "bytes");
    // Two separate bounds: Count has held the length to the field's limit, and Take makes sure
    // that many bytes remain before they are copied. A text of 20 bytes with 10 left fails as cut
    // short.
    if (failed() || !Take(field, count)) return;
    text.text.assign(reinterpret_cast<const char*>(bytes_.data() + at_), count);
    at_ += count;
  }
  void operator()(const char* field, std::vector<PlayerNumber>& players) {
    std::size_t count = Count(field, kMaxPlayers, "players");
    // The count is checked against kMaxPlayers before the list grows, so a claimed 65535 over that
    // limit allocates nothing.
    players.resize(failed() ? 0 : count);
    for (PlayerNumber& player : players) (*this)(field, player);
  }
  void operator()(const char* field, Values& values) {
    std::size_t count = Count(field, kMaxValues, "values");
    // Stops at the first failure. A value pushed by the failing read may remain in the list, but
    // DecodeAs discards the message.
    for (std::size_t i = 0; i < count && !failed(); ++i) values.push_back(ReadValue(field));
  }
  void operator()(const char* field, WeaponCode& weapon) { (*this)(field, weapon.code); }

 private:
  // Only checks; the caller moves at_ itself after copying. Comparing with left() avoids a sum of
  // position and count that could overflow.
  bool Take(const char* field, std::size_t count) {
    if (failed()) return false;
    if (count > left()) {
      Fail(std::string(field) + " cut short");
      return false;
    }
    return true;
  }
  std::size_t Count(const char* field, std::size_t limit, const char* unit) {
    std::uint16_t count = 0;
    (*this)(field, count);
    if (!failed() && count > limit)
      Fail(std::string(field) + " of " + std::to_string(count) + " " + unit + ", at most " + std::to_string(limit));
    // A count over the limit is still returned, so callers must ask failed() before using it.
    return count;
  }
  Value ReadValue(const char* field) {
    std::uint8_t type = 0;
    (*this)(field, type);
    switch (type) {
      case static_cast<std::uint8_t>(ValueType::Int): return Read<std::int32_t>(field);
      case static_cast<std::uint8_t>(ValueType::Float): return Read<float>(field);
      case static_cast<std::uint8_t>(ValueType::Vector2): return Read<Vector2>(field);
      case static_cast<std::uint8_t>(ValueType::Vector3): return Read<Vector3>(field);
      case static_cast<std::uint8_t>(ValueType::Weapon): return Read<WeaponCode>(field);
      default:
        // If the type byte itself could not be read, the error is already set. The 0 returned
        // below only satisfies the signature.
        if (!failed()) Fail(std::string(field) + ": unknown value type " + std::to_string(type));
        return 0;
    }
  }
  template <class T>
  T Read(const char* field) {
    // Starts zeroed, so a failed read returns a defined value.
    T value{};
    (*this)(field, value);
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  const char* message_;
  std::string error_;
};

// The value types' codes follow the Value variant's order.
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(ValueType::Weapon) - 1, Value>,
                             WeaponCode>);

template <std::size_t I>
DecodeResult DecodeAs(std::span<const std::uint8_t> body) {
  std::variant_alternative_t<I, Message> message;
  Reader reader(body, kKinds[I].name);
  Fields(reader, message);
  // Bytes left over mean that sender and reader disagree about the field list, so the message is
  // refused even though every field could be read.
  if (!reader.failed() && reader.left() > 0) reader.Fail(std::to_string(reader.left()) + " bytes after the message");
  if (reader.failed()) return {std::nullopt, reader.error()};
  return {Message(std::in_place_index<I>, std::move(message)), {}};
}

template <std::size_t... I>
DecodeResult DecodeKind(std::size_t index, std::span<const std::uint8_t> body, std::index_sequence<I...>) {
  using Decoder = DecodeResult (*)(std::span<const std::uint8_t>);
  // The kind is known only at run time but DecodeAs needs it at compile time, so a table holds one
  // instance for each alternative: index 3 calls DecodeAs<3>, which reads a CreateRoom.
  constexpr Decoder kDecoders[] = {&DecodeAs<I>...};
  return kDecoders[index](body);
}

}  // namespace

MessageKind KindOf(const Message& message) { return kKinds[message.index()].kind; }

const char* KindName(const Message& message) { return kKinds[message.index()].name; }

Channel ChannelOf(const Message& message) {
  // Stream updates in either direction have a channel of their own; every other message goes over
  // the reliable one.
  return std::holds_alternative<Stream>(message) || std::holds_alternative<StreamFrom>(message) ? Channel::Stream
                                                                                               : Channel::Reliable;
}

// Throws std::length_error when a text or list has more than 65535 entries. The total size is not
// compared with kMaxMessageBytes, though Decode refuses more than that.
std::vector<std::uint8_t> Encode(const Message& message) {
  Writer writer;
  writer("kind", static_cast<std::uint8_t>(KindOf(message)));
  std::visit([&](const auto& m) { Fields(writer, m); }, message);
  // The explicit move is needed because a member of a local object would otherwise be copied on
  // return.
  return std::move(writer.bytes);
}

DecodeResult Decode(std::span<const std::uint8_t> bytes) {
  // Has to come before the search below, which reads bytes[0].
  if (bytes.empty()) return {std::nullopt, "empty message"};
  if (bytes.size() > kMaxMessageBytes)
    return {std::nullopt,
            "message of " + std::to_string(bytes.size()) + " bytes, at most " + std::to_string(kMaxMessageBytes)};
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    // The byte is matched against each entry's kind, not used as an index, so the codes on the
    // wire need not follow the variant's order. Only the position found does.
    if (static_cast<std::uint8_t>(kKinds[i].kind) == bytes[0])
      return DecodeKind(i, bytes.subspan(1), std::make_index_sequence<kKinds.size()>{});
  }
  return {std::nullopt, "unknown message kind " + std::to_string(bytes[0])};
}

}  // namespace grombolt::wire

/*
 * Checks the wire format by encoding messages, decoding the bytes and comparing the results.
 * EveryKind supplies one sample of each message for the round trip, channel and truncation tests.
 * The tests for refusals build their packets from the small byte helpers, or alter a single byte
 * of a valid encoding, because they need contents that a normal message would not have. Changing
 * the layout of a message therefore means revisiting the fixed offsets used there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "net/wire/RoomWire.h"

namespace grombolt::wire {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One value of each type. The components differ, so swapped or dropped ones would show.
const Values kEveryValueType{std::int32_t{-7}, 2.5f, Vector2{1, -2}, Vector3{3, 4, 5}, WeaponCode{6}};

// One message of every kind, with fields that differ from their defaults.
std::vector<Message> EveryKind() {
  // The order has to match the alternatives of Message, because the round trip test compares each
  // position with the variant's index. A new kind goes in at the same place here.
  return {
      Hello{1, "grombolt", "1.1.0"},
      JoinRandom{},
      JoinRoom{"r-17"},
      CreateRoom{2, false, true},
      LeaveRoom{},
      SetRoomFlags{false, false},
      LoadLevel{"CoopArena2"},
      Call{1001, "NeedShoot", {Vector2{12, -40}}},
      Stream{2001, {Vector3{0, 0, 1}, Vector3{5, 0, -3}}},
      Create{1500, false, "ResCircle", {1, -0.54f, 2}, {0, 0, 0, 0}},
      Destroy{1500},
      Transfer{3, 2},
      Welcome{"rooms-a"},
      Refused{"another game version"},
      Redirect{"rooms-b.example.org", 40812, "r-3", 2},
      JoinedRoom{"r-3", 2, 1, 2, true, false, {1, 2}, "CoopArena1"},
      JoinRandomFailed{},
      PlayerEntered{2},
      PlayerLeft{1},
      MasterSwitched{2},
      RoomFlags{false, true},
      LevelLoad{"CoopArena3"},
      CallFrom{1, 4, "NewWeapon", {WeaponCode{3}, std::int32_t{1}, 9.5f}},
      StreamFrom{2, 2001, {13.0f, 20.0f}},
      Created{1, 120, true, "Healthy", {4, 1, 3}, {0, 0, 0, 1}},
      Destroyed{120},
      OwnerChanged{120, 2},
  };
}

TEST(RoomWire, EveryKindSurvivesARoundTrip) {
  std::vector<Message> messages = EveryKind();
  // Catches a kind added to the variant without a sample here, which the loops over this table
  // would silently skip.
  ASSERT_EQ(messages.size(), std::variant_size_v<Message>) << "a kind is missing from the table";
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const Message& message = messages[i];
    ASSERT_EQ(message.index(), i) << "the table follows the variant's order";
    Bytes bytes = Encode(message);
    // The first byte of a packet is its kind, which is what the decoder has to go by.
    ASSERT_EQ(bytes.front(), static_cast<std::uint8_t>(KindOf(message)));
    DecodeResult decoded = Decode(bytes);
    ASSERT_TRUE(decoded.message) << "kind " << int(bytes.front()) << ": " << decoded.error;
    EXPECT_EQ(decoded.message->index(), i);
    // Comparing the bytes again covers all encoded fields without needing equality on each message
    // type. A field lost in decoding would return as its default and change them.
    EXPECT_EQ(Encode(*decoded.message), bytes) << "kind " << int(bytes.front()) << " changed on the way";
  }
}

TEST(RoomWire, EveryValueTypeSurvivesARoundTrip) {
  DecodeResult decoded = Decode(Encode(Call{7, "Mixed", kEveryValueType}));
  ASSERT_TRUE(decoded.message) << decoded.error;
  const Values& arguments = std::get<Call>(*decoded.message).arguments;
  ASSERT_EQ(arguments.size(), kEveryValueType.size());
  EXPECT_EQ(std::get<std::int32_t>(arguments[0]), -7);
  EXPECT_EQ(std::get<float>(arguments[1]), 2.5f);
  EXPECT_EQ(std::get<Vector2>(arguments[2]).y, -2);
  EXPECT_EQ(std::get<Vector3>(arguments[3]).z, 5);
  EXPECT_EQ(std::get<WeaponCode>(arguments[4]).code, 6);
}

TEST(RoomWire, CallLayoutIsLittleEndianWithCountedStrings) {
  // Spelled out by hand, since a round trip would still pass if both directions changed alike.
  // 12345 is 0x3039, so 0x39 goes first, and -2 is 0xFFFFFFFE, so 0xFE does. The name's length and
  // the argument count take two bytes each.
  Bytes expected{8,    0x39, 0x30, 0, 0,             // kind, view 12345
                 2,    0,    'G',  'o',              // method "Go"
                 1,    0,                            // one argument
                 1,    0xFE, 0xFF, 0xFF, 0xFF};      // int -2
  EXPECT_EQ(Encode(Call{12345, "Go", {std::int32_t{-2}}}), expected);
}

TEST(RoomWire, OnlyStreamsTravelOnTheStreamChannel) {
  for (const Message& message : EveryKind()) {
    // Streams are the only messages where a newer one makes an older one worthless; all others
    // must go on the reliable channel.
    bool stream = std::holds_alternative<Stream>(message) || std::holds_alternative<StreamFrom>(message);
    EXPECT_EQ(ChannelOf(message), stream ? Channel::Stream : Channel::Reliable) << int(KindOf(message));
  }
}

TEST(RoomWire, EveryTruncationIsRefused) {
  for (const Message& message : EveryKind()) {
    Bytes bytes = Encode(message);
    // Tries each shorter length, from nothing up to one byte less than the whole. A kind without
    // fields is a single byte, so only the empty cut applies to it.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
      DecodeResult decoded = Decode(std::span(bytes).first(size));
      EXPECT_FALSE(decoded.message) << "kind " << int(bytes[0]) << " cut to " << size << " bytes was accepted";
      EXPECT_FALSE(decoded.error.empty());
    }
  }
}

// Little-endian helpers for hand-made packets.
void Put16(Bytes& bytes, std::uint16_t value) {
  // The cast keeps the low byte: 1001 is 0x03E9, so 0xE9 is written and then 0x03.
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Put32(Bytes& bytes, std::uint32_t value) {
  // The low half goes first, which with Put16 gives all four bytes in ascending order.
  Put16(bytes, static_cast<std::uint16_t>(value));
  Put16(bytes, static_cast<std::uint16_t>(value >> 16));
}
// Starts a Call to view 1001 whose name really has the stated length, while the arguments are only
// announced. Callers append them or leave them out. With (2, 1) this gives 1 + 4 + 2 + 2 + 2 = 11
// bytes.
Bytes CallHeader(std::uint16_t methodBytes, std::uint16_t argumentCount) {
  Bytes bytes{static_cast<std::uint8_t>(MessageKind::Call)};
  Put32(bytes, 1001);
  Put16(bytes, methodBytes);
  bytes.insert(bytes.end(), methodBytes, 'm');
  Put16(bytes, argumentCount);
  return bytes;
}
Bytes WithFloatArgument(float value) {
  Bytes bytes = CallHeader(1, 1);
  bytes.push_back(static_cast<std::uint8_t>(ValueType::Float));
  // Copies the bit pattern unchanged, so NaN and infinity reach the decoder as they are.
  Put32(bytes, std::bit_cast<std::uint32_t>(value));
  return bytes;
}
// Takes the bytes by value, so the caller's packet stays as it was.
Bytes Appended(Bytes bytes, std::initializer_list<std::uint8_t> tail) {
  bytes.insert(bytes.end(), tail);
  return bytes;
}

TEST(RoomWire, MalformedMessagesAreRefusedWithTheMessageAndField) {
  Bytes tooManyPlayers = Encode(JoinedRoom{"r", 1, 1, 2, true, true, {}, ""});
  // The offsets add up to 15: kind, two length bytes, the one letter "r", and then the fixed
  // fields. A longer room name would move the count.
  tooManyPlayers[1 + 2 + 1 + 4 + 4 + 1 + 1 + 1] = 17;  // the players' count after room, you, master, limit, flags
  Bytes createWithBadFlag = Encode(Create{1001, false, "T", {}, {}});
  // One byte of kind and four of view come first, so the scene object flag is at index 5.
  createWithBadFlag[5] = 2;

  struct Case {
    const char* what;
    Bytes bytes;
    // All of these must appear in the error, so a packet refused for a different reason than
    // intended fails the test.
    std::vector<const char*> errorMentions;
  };
  const std::vector<Case> cases{
      {"empty packet", {}, {"empty"}},
      {"unknown kind", {200}, {"unknown message kind 200"}},
      {"a client kind number unused", {13}, {"unknown message kind 13"}},
      {"packet over the size limit", Bytes(kMaxMessageBytes + 1, 8), {"1025 bytes"}},
      {"method name over the limit", CallHeader(kMaxNameBytes + 1, 0), {"Call", "method", "65"}},
      {"name count far past the packet", Appended(Bytes{3}, {0xFF, 0xFF}), {"JoinRoom", "room"}},
      {"too many arguments", CallHeader(2, kMaxValues + 1), {"Call", "arguments", "17"}},
      {"unknown value type", Appended(CallHeader(2, 1), {9, 0, 0, 0, 0}), {"Call", "unknown value type 9"}},
      {"value type zero", Appended(CallHeader(2, 1), {0, 0, 0, 0, 0}), {"unknown value type 0"}},
      {"NaN argument", WithFloatArgument(std::numeric_limits<float>::quiet_NaN()), {"Call", "finite"}},
      {"infinite argument", WithFloatArgument(std::numeric_limits<float>::infinity()), {"finite"}},
      {"NaN position", [] {
         Bytes bytes = Encode(Create{1001, false, "T", {}, {}});
         std::uint32_t bits = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN());
         // Overwrites the x of the position, which starts at 9: kind 1, view 4, flag 1, name
         // length 2 and the letter "T" 1.
         for (int i = 0; i < 4; ++i) bytes[9 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
         return bytes;
       }(),
       {"Create", "position", "finite"}},
      {"flag neither 0 nor 1", createWithBadFlag, {"Create", "scene object", "not 0 or 1"}},
      {"too many players", tooManyPlayers, {"JoinedRoom", "players", "17"}},
      {"reason over the limit",
       [] {
         Bytes bytes{static_cast<std::uint8_t>(MessageKind::Refused)};
         Put16(bytes, kMaxReasonBytes + 1);
         // The text is supplied in full, so the packet is refused for exceeding the limit and not
         // for being cut short.
         bytes.insert(bytes.end(), kMaxReasonBytes + 1, 'x');
         return bytes;
       }(),
       {"Refused", "reason"}},
      {"trailing byte", Appended(Encode(Destroy{5}), {0}), {"Destroy", "1 bytes after"}},
      {"trailing byte on an empty kind", Appended(Encode(LeaveRoom{}), {1}), {"LeaveRoom"}},
  };
  for (const Case& c : cases) {
    DecodeResult decoded = Decode(c.bytes);
    EXPECT_FALSE(decoded.message) << c.what << " was accepted";
    for (const char* mention : c.errorMentions)
      EXPECT_NE(decoded.error.find(mention), std::string::npos) << c.what << ": \"" << decoded.error << "\"";
  }
}

TEST(RoomWire, LimitsThemselvesAreAccepted) {
  // The counterpart to the refusals at one above the limit: 16 arguments and a name of 64 bytes
  // must pass. The packet has 1 + 4 + 2 + 64 + 2 + 16 * 5 = 153 bytes, far below the size limit.
  Values full(kMaxValues, Value{std::int32_t{1}});
  std::string longest(kMaxNameBytes, 'n');
  DecodeResult decoded = Decode(Encode(Call{1, longest, full}));
  ASSERT_TRUE(decoded.message) << decoded.error;
  EXPECT_EQ(std::get<Call>(*decoded.message).method, longest);
}

}  // namespace
}  // namespace grombolt::wire

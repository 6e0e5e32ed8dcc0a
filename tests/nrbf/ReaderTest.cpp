// The reader on hand-made streams: the record shapes other writers produce that ours does not,
// and the broken streams it must turn away with the offset of what is wrong.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphMatch.h"
#include "StreamBytes.h"
#include "TestFiles.h"
#include "platform/nrbf.h"

namespace grombolt::nrbf {
namespace {

using test::StreamBytes;
using ::testing::HasSubstr;

// The header names object 1 as the root, so an accepted stream must define an object with that id.
// It takes 17 bytes, one for the record type and four for each of its four integers, which is why
// the first record after it starts at byte 17. The move takes the bytes out of the temporary
// before it is destroyed.
StreamBytes Stream() { return std::move(StreamBytes().Header(1)); }

// A system class "C" with one member "m" of the given binary type and type info; its value follows.
StreamBytes& ClassWithOneMember(StreamBytes& stream, std::int32_t id, std::string_view memberType) {
  // Record type 04 is followed by the id, the class name, a member count of 1 as a little-endian
  // int32, the member name and its type. It changes the stream it is given and returns it, so the
  // caller can chain the value.
  return stream.Hex("04").Int32(id).Text("C").Hex("01000000").Text("m").Hex(memberType);
}

// Type 02 accepts any object. The stream stops exactly where the member's value is due, so a test
// can append a good or bad record there.
StreamBytes ObjectMember() {
  StreamBytes stream = Stream();
  ClassWithOneMember(stream, 1, "02");
  return stream;
}

// The same prefix with type 01, for values that must be a string, a null or a reference to a
// string.
StreamBytes StringMember() {
  StreamBytes stream = Stream();
  ClassWithOneMember(stream, 1, "01");
  return stream;
}

// For streams that must be accepted: a refusal becomes an exception carrying the reader's message
// and offset, which fails the test.
Value ReadOk(const StreamBytes& stream) {
  const ReadResult result = Read(stream.bytes());
  if (!result) throw std::runtime_error(result.error().Describe());
  return result.value();
}

// Compares graphs and not bytes, since these streams use record shapes that the writer does not
// produce. The assertion ends only this helper, not the test that called it.
void ExpectRewriteStable(const Value& value) {
  const ReadResult again = Read(Write(value));
  ASSERT_TRUE(again) << again.error().Describe();
  EXPECT_TRUE(test::GraphsMatch(value, again.value()));
}

TEST(NrbfReader, ReadsClassRecordsWithoutMemberTypes) {
  // Record 03 names four members but no types, so each value has to describe itself: 08 08
  // 2A000000 is an int32 of 42, 06 a string with id 3, and 0A a null. Record 02 is the untyped
  // form for a system class, so it names no library, and its 08 01 02 is a boolean stored as the
  // byte 2.
  const Value root = ReadOk(Stream()
                                .Hex("0C 02000000")
                                .Text("L")
                                .Hex("03 01000000")
                                .Text("Untyped")
                                .Hex("04000000")
                                .Text("count")
                                .Text("label")
                                .Text("nothing")
                                .Text("flag")
                                .Hex("02000000")
                                .Hex("08 08 2A000000")
                                .Hex("06 03000000")
                                .Text("hi")
                                .Hex("0A")
                                .Hex("02 04000000")
                                .Text("System.Flag")
                                .Hex("01000000")
                                .Text("on")
                                .Hex("08 01 02")
                                .Hex("0B"));
  const ClassObject& untyped = root.AsObject("Untyped");
  EXPECT_EQ(untyped.library(), "L");
  // With no types in the stream, the reader falls back to the general object type, even for the
  // member that holds an int32.
  for (const Member& member : untyped.members()) EXPECT_EQ(member.type, MemberType::Object()) << member.name;
  EXPECT_EQ(untyped.Get<std::int32_t>("count"), 42);
  EXPECT_EQ(untyped.GetString("label"), "hi");
  EXPECT_TRUE(untyped.Get("nothing").IsNull());
  const ClassObject& flag = untyped.GetObject("flag");
  EXPECT_TRUE(flag.IsSystemClass());
  EXPECT_TRUE(flag.Get<bool>("on"));  // any byte but 0 is true
  ExpectRewriteStable(root);
}

TEST(NrbfReader, ReadsObjectsNestedInlineWithTheirLibraryAmongTheMembers) {
  // The library record 0C sits where the value of `inner` is due. It must be taken in without
  // counting as that value, which is the 05 record after it. That record gives object 3 one int32
  // member, with library 2 and value 7. The second member, 09 03000000, refers back to the same
  // object.
  const Value root = ReadOk(Stream()
                                .Hex("04 01000000")
                                .Text("Outer")
                                .Hex("02000000")
                                .Text("inner")
                                .Text("again")
                                .Hex("02 02")
                                .Hex("0C 02000000")
                                .Text("L")
                                .Hex("05 03000000")
                                .Text("Inner")
                                .Hex("01000000")
                                .Text("n")
                                .Hex("00 08 02000000 07000000")
                                .Hex("09 03000000")
                                .Hex("0B"));
  const ClassObject& outer = root.AsObject("Outer");
  EXPECT_EQ(outer.GetObject("inner").library(), "L");
  EXPECT_EQ(outer.GetObject("inner").Get<std::int32_t>("n"), 7);
  // Equal contents would not be enough: the reference must lead to the very node that was read
  // inline.
  EXPECT_EQ(outer.Get("again").Identity(), outer.Get("inner").Identity());
  ExpectRewriteStable(root);
}

TEST(NrbfReader, ResolvesForwardReferencesAndReadsGeneralPrimitiveArrays) {
  // Both members are references to objects 2 and 3, which come later and in the opposite order, so
  // they can be resolved only after more of the stream has been read. Record 07 is the general
  // array form, here one-dimensional with three Int16 elements: 0100 is 1, FFFF is -1 and 0080 is
  // -32768, all little-endian.
  const Value root = ReadOk(Stream()
                                .Hex("04 01000000")
                                .Text("Holder")
                                .Hex("02000000")
                                .Text("text")
                                .Text("numbers")
                                .Hex("01 07 07")
                                .Hex("09 02000000 09 03000000")
                                .Hex("07 03000000 00 01000000 03000000 00 07 0100 FFFF 0080")
                                .Hex("06 02000000")
                                .Text("later")
                                .Hex("0B"));
  const ClassObject& holder = root.AsObject("Holder");
  EXPECT_EQ(holder.GetString("text"), "later");
  const ArrayObject& numbers = holder.GetArray("numbers");
  EXPECT_EQ(numbers.elementType, MemberType::Of(PrimitiveType::Int16));
  ASSERT_EQ(numbers.elements.size(), 3u);
  EXPECT_EQ(numbers.elements[0].As<std::int16_t>(), 1);
  EXPECT_EQ(numbers.elements[1].As<std::int16_t>(), -1);
  EXPECT_EQ(numbers.elements[2].As<std::int16_t>(), -32768);
  ExpectRewriteStable(root);
}

// A case passes when the stream is refused, the error contains `message`, and its offset equals
// the mark. The message may be just a part of the full text.
struct RejectCase {
  const char* what;
  StreamBytes stream;  // marked at the byte the error must name
  const char* message;
};

std::vector<RejectCase> RejectCases() {
  // Marked before the first class record, because a cycle is reported at the start of an object in
  // it and not at the reference that closes it. Record 01 makes object 2 with the class layout of
  // object 1, so the two refer to each other.
  StreamBytes cycle = Stream().Mark();
  ClassWithOneMember(cycle, 1, "02").Hex("09 02000000 01 02000000 01000000 09 01000000 0B");
  StreamBytes selfCycle = Stream().Mark();
  ClassWithOneMember(selfCycle, 1, "02").Hex("09 01000000 0B");
  // The root is a plain string, and objects 2 and 3 refer only to each other. The stream is still
  // refused, so the check has to cover all objects read and not just those the root leads to.
  StreamBytes unreachableCycle = Stream().Hex("06 01000000").Text("root").Mark();
  ClassWithOneMember(unreachableCycle, 2, "02").Hex("09 03000000 01 03000000 02000000 09 02000000 0B");
  // Both streams stop at the type byte that their case appends: the first has already chosen a
  // primitive (00) and lacks which one, the second lacks the binary type itself. Appending changes
  // the stream in place, so each serves a single case.
  StreamBytes primitiveInfo = Stream().Hex("04 01000000").Text("C").Hex("01000000").Text("m").Hex("00").Mark();
  StreamBytes binaryType = Stream().Hex("04 01000000").Text("C").Hex("01000000").Text("m").Mark();
  // A primitive array with id 1, one element and element type 03, a char. The cases append the
  // encoded char, so the mark falls on its first byte.
  const std::string charArray = "0F 01000000 01000000 03";
  // Where the mark stands is part of each case: on the record's first byte when the record is out
  // of place, on the field when its value is wrong. String lengths carry seven bits per byte, so
  // FFFFFFFF07 is 2147483647, the largest allowed, while a fifth byte of 0F needs 32 bits. Counts
  // are little-endian: 00000010 is 268435456. In the null-run case a few bytes ask for 2147483647
  // slots, so the length of the input cannot bound the graph and the limit of 67108864 bytes has
  // to.
  return {
      {"empty input", StreamBytes().Mark(), "unexpected end of input: 1 bytes needed, 0 left"},
      {"no stream header", StreamBytes().Mark().Hex("0B"), "not a serialized object graph"},
      {"other format version", StreamBytes().Hex("00 01000000 FFFFFFFF").Mark().Hex("02000000 00000000 0B"),
       "unsupported format version 2.0"},
      {"unknown record type", Stream().Mark().Hex("2A"), "unknown record type 42"},
      {"method call", Stream().Mark().Hex("15"), "unexpected MethodCall record"},
      {"reference at the top level", Stream().Mark().Hex("09 01000000"), "unexpected MemberReference record"},
      {"second header", Stream().Mark().Hex("00"), "unexpected SerializedStreamHeader record"},
      {"message end inside an object", ObjectMember().Mark().Hex("0B"), "unexpected MessageEnd record"},
      {"no message end", Stream().Hex("06 01000000").Text("a").Mark(), "unexpected end of input"},
      {"bytes after the message end", Stream().Hex("06 01000000").Text("a").Hex("0B").Mark().Hex("00 00"),
       "2 bytes follow the end of the message"},
      {"root not in the stream",
       StreamBytes().Hex("00").Mark().Int32(5).Hex("FFFFFFFF 01000000 00000000 06 01000000").Text("a").Hex("0B"),
       "the root object 5 is not in the stream"},
      {"object id used twice", Stream().Hex("06 01000000").Text("a").Mark().Hex("06 01000000").Text("b").Hex("0B"),
       "object id 1 is used twice (first at byte 17)"},
      {"dangling reference", ObjectMember().Mark().Hex("09 07000000 0B"), "reference to object 7, which the stream lacks"},
      {"reference cycle", cycle, "reference cycle through object 1"},
      {"object referring to itself", selfCycle, "reference cycle through object 1"},
      {"cycle the root never reaches", unreachableCycle, "reference cycle through object 2"},
      {"string longer than the input", Stream().Hex("06 01000000 FFFFFFFF07").Mark(),
       "unexpected end of input: 2147483647 bytes needed, 0 left"},
      {"string length over 31 bits", Stream().Hex("06 01000000").Mark().Hex("FFFFFFFF0F"),
       "string length does not fit 31 bits"},
      {"string length of six bytes", Stream().Hex("06 01000000").Mark().Hex("FFFFFFFFFF01"),
       "string length runs past five bytes"},
      {"member count beyond the input", Stream().Hex("04 01000000").Text("C").Mark().Hex("FFFFFF7F"),
       "2147483647 entries of at least 1 bytes each do not fit the 0 bytes left"},
      {"negative member count", Stream().Hex("04 01000000").Text("C").Mark().Hex("FFFFFFFF"),
       "negative member count -1"},
      {"negative array length", Stream().Hex("10 01000000").Mark().Hex("FFFFFFFF"), "negative array length -1"},
      {"primitive array beyond the input", Stream().Mark().Hex("0F 01000000 00000010 08"),
       "268435456 entries of at least 4 bytes each do not fit the 0 bytes left"},
      {"nulls beyond the memory limit", Stream().Mark().Hex("10 01000000 FFFFFF7F 0E FFFFFF7F 0B"),
       "the graph would need more than 67108864 bytes of memory"},
      {"null run past the array's end", Stream().Hex("10 01000000 02000000").Mark().Hex("0D 03 0B"),
       "a run of 3 nulls does not fit the 2 slots left"},
      {"null run in a member", ObjectMember().Mark().Hex("0D 02 0B"), "a run of 2 nulls does not fit the 1 slots left"},
      {"empty null run", Stream().Hex("10 01000000 02000000").Mark().Hex("0D 00 0B"), "a run of 0 nulls"},
      {"negative null run", Stream().Hex("10 01000000 02000000").Mark().Hex("0E FFFFFFFF 0B"), "a run of -1 nulls"},
      {"undefined library", Stream().Hex("05 01000000").Text("C").Hex("00000000").Mark().Hex("09000000 0B"),
       "library 9 is not defined before its use"},
      {"library defined twice", Stream().Hex("0C 02000000").Text("L").Mark().Hex("0C 02000000").Text("M").Hex("0B"),
       "library id 2 is defined twice"},
      {"library without a name", Stream().Mark().Hex("0C 02000000 00 0B"), "library 2 has an empty name"},
      {"undefined class metadata", Stream().Hex("01 01000000").Mark().Hex("05000000 0B"),
       "no earlier class record has the id 5"},
      {"metadata of a string", Stream().Hex("06 01000000").Text("a").Hex("01 02000000").Mark().Hex("01000000 0B"),
       "no earlier class record has the id 1"},
      {"string as a primitive type", ObjectMember().Hex("08").Mark().Hex("12 0B"), "invalid primitive type 18"},
      {"unused primitive type", primitiveInfo.Hex("04"), "invalid primitive type 4"},
      {"unknown binary type", binaryType.Hex("08"), "unknown binary type 8"},
      {"int in a string member", StringMember().Mark().Hex("08 08 05000000 0B"), "a slot typed string cannot hold int32"},
      {"string member referring to an object", StringMember().Mark().Hex("09 01000000 0B"),
       "a slot typed string cannot refer to object 1 (instance of C)"},
      {"object in a string array", Stream().Hex("11 01000000 01000000").Mark().Hex("04 02000000").Text("C").Hex("00000000 0B"),
       "a slot typed string cannot hold instance of C"},
      {"rectangular array", Stream().Hex("07 01000000").Mark().Hex("02"), "array shape 2 is not supported"},
      {"array of rank 2", Stream().Hex("07 01000000 00").Mark().Hex("02000000"), "arrays of rank 2 are not supported"},
      {"overlong char", Stream().Hex(charArray).Mark().Hex("C0 80 0B"), "char is not a UTF-8 sequence of one to three bytes"},
      {"four-byte char", Stream().Hex(charArray).Mark().Hex("F0 9F 98 80 0B"), "char is not a UTF-8 sequence"},
      {"surrogate char", Stream().Hex(charArray).Mark().Hex("ED A0 80 0B"), "char has an invalid UTF-8 encoding"},
      {"broken char", Stream().Hex(charArray).Mark().Hex("E2 41 0B"), "char has a broken UTF-8 sequence"},
  };
}

TEST(NrbfReader, RejectsBrokenStreamsNamingTheOffset) {
  for (const RejectCase& c : RejectCases()) {
    const ReadResult result = Read(c.stream.bytes());
    // Checked with ASSERT because the next lines ask for the error, which an accepted stream does
    // not have.
    ASSERT_FALSE(result) << c.what;
    EXPECT_THAT(result.error().message, HasSubstr(c.message)) << c.what;
    EXPECT_EQ(result.error().offset, c.stream.mark()) << c.what << ": " << result.error().Describe();
  }
}

// Cuts each file at each length from zero to one byte short. Even the last cut must fail, because
// the final byte is the record that ends the message. The offset may equal the length, when the
// input ran out, but must not lie beyond it.
TEST(NrbfReader, RejectsEveryTruncationOfEachFixture) {
  for (const char* name : {"Levels_progress.gd", "kvd_7_0_4.ps", "OtherInfo_custom.gd"}) {
    const std::vector<std::uint8_t> bytes = test::ReadFileBytes(test::FixturePath(name));
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      const ReadResult result = Read(std::span(bytes).first(length));
      ASSERT_FALSE(result) << name << " cut to " << length;
      EXPECT_LE(result.error().offset, length) << name << ": " << result.error().Describe();
    }
  }
}

// Objects 1, 2, ... each referring to the next, written in the given order; the chain ends at `last`.
StreamBytes ReferenceChain(const std::vector<std::int32_t>& order, std::int32_t last) {
  // The ids given must include each one from the first up to `last`, or a reference would dangle.
  // For the order 3, 4, 5, 1, 2 with last 5, the stream starts in the middle of the chain, yet the
  // objects still link 1 to 2 to 3 to 4 to 5.
  StreamBytes stream = Stream();
  for (const std::int32_t id : order) {
    // Only the first object written carries the class layout. The others use the short record 01,
    // which may point only to a class record earlier in the stream, hence order.front() and not
    // object 1.
    if (id == order.front()) {
      ClassWithOneMember(stream, id, "02");
    } else {
      stream.Hex("01").Int32(id).Int32(order.front());
    }
    // The object `last` holds null, which ends the chain; any other refers to the next id,
    // wherever that is written.
    if (id == last) {
      stream.Hex("0A");
    } else {
      stream.Hex("09").Int32(id + 1);
    }
  }
  stream.Hex("0B");
  return stream;
}

// Counts from 1, so a chain built from it is written in the order in which it is followed.
std::vector<std::int32_t> Ids(std::int32_t count) {
  std::vector<std::int32_t> ids;
  for (std::int32_t id = 1; id <= count; ++id) ids.push_back(id);
  return ids;
}

// Objects each held inline by the member of the one before.
StreamBytes InlineChain(std::int32_t length) {
  // Nothing separates the records: each class record stops where its member's value is due, and
  // the next record is that value. Only the innermost object needs an explicit null, so one 0A
  // completes them all.
  StreamBytes stream = Stream();
  for (std::int32_t id = 1; id <= length; ++id) ClassWithOneMember(stream, id, "02");
  stream.Hex("0A 0B");
  return stream;
}

// Nesting arises in two ways, each with its own message: records held inside one another and
// objects linked by references. A chain of exactly the limit passes and one more fails. The chains
// of 20000 must come back as an ordinary error, so depth has to be cut off before it can exhaust
// the stack. The stream written from the middle shows that the order of records does not hide
// depth: five linked objects exceed 4, and the one named is object 1, where the chain begins.
TEST(NrbfReader, BoundsTheDepthOfNestedObjects) {
  const struct {
    const char* what;
    StreamBytes stream;
    std::size_t maxDepth;
    const char* error;  // nullptr when the stream is accepted
  } cases[] = {
      {"references at the limit", ReferenceChain(Ids(4), 4), 4, nullptr},
      {"references past the limit", ReferenceChain(Ids(5), 5), 4, "objects nest more than 4 deep at object 5"},
      {"references read from the middle", ReferenceChain({3, 4, 5, 1, 2}, 5), 4,
       "objects nest more than 4 deep at object 1"},
      {"inline records at the limit", InlineChain(4), 4, nullptr},
      {"inline records past the limit", InlineChain(5), 4, "records nest more than 4 deep"},
      {"references at the default limit", ReferenceChain(Ids(256), 256), ReadLimits{}.maxDepth, nullptr},
      {"references past the default limit", ReferenceChain(Ids(20000), 20000), ReadLimits{}.maxDepth,
       "objects nest more than 256 deep at object 257"},
      {"inline records past the default limit", InlineChain(20000), ReadLimits{}.maxDepth,
       "records nest more than 256 deep"},
  };
  for (const auto& c : cases) {
    // The memory limit keeps its default, so that depth alone decides the outcome.
    const ReadResult result = Read(c.stream.bytes(), ReadLimits{c.maxDepth, ReadLimits{}.maxMemory});
    if (c.error == nullptr) {
      // The error is read only if the expectation fails, since the streamed text is evaluated just
      // then; an accepted result has no error to describe.
      EXPECT_TRUE(result) << c.what << ": " << result.error().Describe();
    } else {
      ASSERT_FALSE(result) << c.what;
      EXPECT_THAT(result.error().message, HasSubstr(c.error)) << c.what;
    }
  }
}

// Many members typed with a class of one long-named library: each type holds a copy of the name.
StreamBytes LongLibraryNamedByManyMembers(std::int32_t members) {
  // The format lists all member names first, then all type bytes, then the details of each type,
  // and last the values, hence four loops over the same count. Type 04 is a class, described by
  // the name X and library 2. The long name is in the stream once and each member adds at most
  // about a dozen bytes, so 200 members take some 12 KB of input but 2,000,000 bytes of copied
  // names.
  StreamBytes stream = Stream().Hex("0C 02000000").Text(std::string(10000, 'L'));
  stream.Hex("04 01000000").Text("C").Int32(members);
  for (std::int32_t i = 0; i < members; ++i) stream.Text(std::to_string(i));
  for (std::int32_t i = 0; i < members; ++i) stream.Hex("04");
  for (std::int32_t i = 0; i < members; ++i) stream.Text("X").Hex("02000000");
  for (std::int32_t i = 0; i < members; ++i) stream.Hex("0A");
  stream.Hex("0B");
  return stream;
}

// The limit applies to the graph and not to the input. With 1 << 20, or 1048576 bytes, ten copies
// of the 10000-byte library name fit and 200 do not, though both streams are small. The fixture is
// tried on both sides of a limit too, so the bound is known to hold for an ordinary file.
TEST(NrbfReader, BoundsTheMemoryAGraphMayTake) {
  const std::vector<std::uint8_t> fixture = test::ReadFileBytes(test::FixturePath("Levels_progress.gd"));
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::size_t maxMemory;
    bool accepted;
  } cases[] = {
      {"fixture within the limit", fixture, 1u << 20, true},
      {"fixture over the limit", fixture, 4096, false},
      {"library name copied within the limit", LongLibraryNamedByManyMembers(10).bytes(), 1u << 20, true},
      {"library name copied over the limit", LongLibraryNamedByManyMembers(200).bytes(), 1u << 20, false},
  };
  for (const auto& c : cases) {
    // Depth stays at 256, far more than these graphs need, so a refusal cannot come from nesting.
    const ReadResult result = Read(c.bytes, ReadLimits{256, c.maxMemory});
    EXPECT_EQ(result.ok(), c.accepted) << c.what;
    if (!result) {
      // The message must quote the limit that was passed in, which proves that the stream was
      // refused for its memory and not for some other defect.
      EXPECT_THAT(result.error().message, HasSubstr("would need more than " + std::to_string(c.maxMemory)))
          << c.what;
    }
  }
}

}  // namespace
}  // namespace grombolt::nrbf

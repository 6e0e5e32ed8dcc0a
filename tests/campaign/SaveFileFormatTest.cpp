// The three save records in the object-graph format: the files another implementation wrote,
// byte-stable round trips, and the files a reader must turn away.

#include <gmock/gmock.h>

#include "CampaignTest.h"
#include "StreamBytes.h"
#include "game/campaign/SaveFileFormat.h"
#include "platform/nrbf.h"

namespace grombolt::test {
namespace {

using nrbf::test::StreamBytes;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Builds save records in memory and holds SaveFileFormat to them in both directions, against
// fixture files and in round trips. Inputs to be refused come from cutting fixtures short, from
// editing a parsed graph and writing it back, or from bytes put together by hand; the last test
// checks that the error names the place. WorldOf supplies the worlds for this, giving each ten
// levels named "1" to "10".
WorldInfo WorldOf(const char* name, bool isOpen, std::vector<int> stars, std::size_t openLevels) {
  WorldInfo world(name);
  world.isOpen = isOpen;
  // For stars {3, 2, 1, 3, 0} and five open levels, levels 1 to 5 are open with those stars and 6
  // to 10 are closed with 0. Stars beyond the tenth would be ignored.
  for (std::size_t i = 0; i < 10; ++i) {
    LevelInfo level(std::to_string(i + 1));
    level.countStars = i < stars.size() ? stars[i] : 0;
    level.isOpen = i < openLevels;
    world.levels.push_back(level);
  }
  return world;
}

// What the fixtures' README says they hold.
WorldList DocumentedProgress() {
  // The order of the worlds counts, both for list equality and for the byte comparison with the
  // fixture.
  WorldList worlds{WorldOf("Desert", true, {3, 2, 1, 3, 0}, 5), WorldOf("Lava", true, {}, 1)};
  for (const char* name : {"Snow", "Factory", "Grass", "Island", "Pier"}) worlds.push_back(WorldOf(name, false, {}, 0));
  return worlds;
}

SavesCollection DocumentedResources() {
  SavesCollection saves;
  saves.CountWins = 7;
  saves.CountDH = 0;
  saves.CountRes = 4;
  return saves;
}

OthersInfo DocumentedSettings() {
  OthersInfo info(0);
  info.isMusic = false;
  info.typeControl = "2PadsAutoShoot";
  info.quality = "High";
  return info;
}

TEST(SaveFileFormat, ReadsTheFilesOfAnotherWriterWithTheirDocumentedContent) {
  EXPECT_EQ(SaveFileFormat::ReadLevels(ReadBytes(Fixture("Levels_progress.gd"))), DocumentedProgress());
  EXPECT_EQ(SaveFileFormat::ReadSaves(ReadBytes(Fixture("kvd_7_0_4.ps"))), DocumentedResources());
  EXPECT_EQ(SaveFileFormat::ReadOthers(ReadBytes(Fixture("OtherInfo_custom.gd"))), DocumentedSettings());
}

// Equal content is not enough here: the output must match the fixtures byte for byte.
TEST(SaveFileFormat, WritesTheDocumentedRecordsAsTheOtherWriterDid) {
  EXPECT_EQ(SaveFileFormat::Write(DocumentedProgress()), ReadBytes(Fixture("Levels_progress.gd")));
  EXPECT_EQ(SaveFileFormat::Write(DocumentedResources()), ReadBytes(Fixture("kvd_7_0_4.ps")));
  EXPECT_EQ(SaveFileFormat::Write(DocumentedSettings()), ReadBytes(Fixture("OtherInfo_custom.gd")));
}

std::vector<SaveFileFormat::Record> RoundTripRecords() {
  WorldList unusual = DocumentedProgress();
  // A closed world with two open levels and stars on a third: the format must carry such a state
  // as it is, without correcting it.
  unusual.push_back(WorldOf("Moon", false, {3, 3, 3}, 2));
  unusual.push_back(WorldInfo("Wüste ☀"));  // no levels, and text beyond ASCII
  SavesCollection extremes;
  extremes.CountWins = std::numeric_limits<std::int32_t>::max();
  extremes.CountDH = -1;
  extremes.CountRes = std::numeric_limits<std::int32_t>::min();
  OthersInfo empty(0);
  // An empty string must come back as empty text rather than as null or the default.
  empty.typeControl.clear();
  empty.useControlLeftHand = true;
  return {WorldList{}, WorldList{WorldOf("Desert", true, {}, 1)}, DocumentedProgress(), unusual,
          SavesCollection{}, extremes, OthersInfo(0), empty};
}

TEST(SaveFileFormat, EveryRecordReadsBackEqualAndWritesTheSameBytesAgain) {
  for (const SaveFileFormat::Record& record : RoundTripRecords()) {
    const std::vector<std::uint8_t> bytes = SaveFileFormat::Write(record);
    // ReadAny is not told which kind to expect, so the comparison also fails if it takes the bytes
    // for another kind of record.
    const SaveFileFormat::Record back = SaveFileFormat::ReadAny(bytes);
    EXPECT_EQ(back, record) << "record kind " << record.index();
    EXPECT_EQ(SaveFileFormat::Write(back), bytes) << "record kind " << record.index();
  }
}

// The list as a graph, for the cases that break one member of it.
nrbf::Value LevelsGraph() { return nrbf::Read(SaveFileFormat::Write(DocumentedProgress())).value(); }

// Returns a reference into the graph, so callers break the record by assigning to it. A missing
// name throws; otherwise a test could go on with an unbroken graph.
nrbf::Member& MemberOf(nrbf::ClassObject& object, std::string_view name) {
  for (nrbf::Member& member : object.members()) {
    if (member.name == name) return member;
  }
  throw std::runtime_error("no member " + std::string(name));
}

// A list is stored as an object whose "_items" array holds the elements. The index counts from 0
// and is not checked here.
nrbf::ClassObject& ItemOf(nrbf::ClassObject& list, std::size_t index) {
  return MemberOf(list, "_items").value.AsArray().elements[index].AsObject();
}

std::vector<std::uint8_t> WithListSize(std::int32_t size) {
  nrbf::Value root = LevelsGraph();
  // Only the stated size changes and the seven worlds stay in "_items", so the two disagree while
  // the graph itself remains well formed.
  MemberOf(root.AsObject(), "_size").value = nrbf::Value(size);
  return nrbf::Write(root);
}

std::vector<std::uint8_t> WithStarsAsText() {
  nrbf::Value root = LevelsGraph();
  nrbf::ClassObject& levels = MemberOf(ItemOf(root.AsObject(), 0), "levels").value.AsObject();
  // Replaces the declared type along with the value, so the stream is valid and only the record
  // reader can object. World 0 and level 1 give the expected path "[0].levels[1]".
  MemberOf(ItemOf(levels, 1), "countStars") = {"countStars", nrbf::MemberType::String(), nrbf::Value::String("3")};
  return nrbf::Write(root);
}

std::vector<std::uint8_t> WithNullWorld() {
  nrbf::Value root = LevelsGraph();
  // A default Value is null. Index 2 is "Snow", which the error must name as "[2]".
  MemberOf(root.AsObject(), "_items").value.AsArray().elements[2] = nrbf::Value();
  return nrbf::Write(root);
}

// keep has to be below the fixture's size, since a larger value would pad the bytes with zeros
// instead of cutting them.
std::vector<std::uint8_t> Truncated(const char* fixture, std::size_t keep) {
  auto bytes = ReadBytes(Fixture(fixture));
  bytes.resize(keep);
  return bytes;
}

// Object 1 refers to object 2, which reuses its class and refers back. The header fills bytes 0 to
// 16, so object 1 starts at byte 17, the position the error must give.
std::vector<std::uint8_t> Cycle() {
  StreamBytes stream;
  stream.Header(1).Hex("04 01000000").Text("C").Hex("01000000").Text("m").Hex("02");
  stream.Hex("09 02000000 01 02000000 01000000 09 01000000 0B");
  return stream.bytes();
}

std::vector<std::uint8_t> AbsurdStringLength() {
  StreamBytes stream;
  // After the 17-byte header come one byte for the record kind, four for the id and five for the
  // length, so the text would start at byte 27. FF FF FF FF 07, seven bits to a byte, is
  // 2147483647, far more than the input holds.
  stream.Header(1).Hex("06 01000000 FFFFFFFF07");
  return stream.bytes();
}

TEST(SaveFileFormat, RejectsWhatIsNotTheRecordAskedForNamingWhereItWentWrong) {
  enum Reader { Levels, Resources, Settings, Any };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    Reader reader;
    const char* message;  // how the error starts
  };
  // Faults in the byte stream are reported by position, as "byte 17". A stream that parses but
  // holds the wrong content is reported by its path from the root. Where only "byte " is given,
  // the exact position is left open.
  const Case cases[] = {
      {"empty", {}, Any, "byte 0: unexpected end of input"},
      {"truncated progress", Truncated("Levels_progress.gd", 300), Levels, "byte "},
      {"truncated resources", Truncated("kvd_7_0_4.ps", 100), Resources, "byte "},
      {"resources read as progress", ReadBytes(Fixture("kvd_7_0_4.ps")), Levels, "root: "},
      {"settings read as resources", ReadBytes(Fixture("OtherInfo_custom.gd")), Resources, "root: "},
      {"progress read as settings", ReadBytes(Fixture("Levels_progress.gd")), Settings, "root: "},
      {"a string at the root", nrbf::Write(nrbf::Value::String("Desert")), Any, "root: expected a save record, found string"},
      {"a cycle", Cycle(), Any, "byte 17: reference cycle through object 1"},
      {"an absurd string length", AbsurdStringLength(), Any, "byte 27: unexpected end of input: 2147483647 bytes needed"},
      {"a list longer than its items", WithListSize(1000000), Levels, "root: "},
      {"a negative list size", WithListSize(-1), Any, "root: "},
      {"stars as text", WithStarsAsText(), Levels, "[0].levels[1]: "},
      {"a null world", WithNullWorld(), Levels, "[2]: "},
  };
  for (const Case& c : cases) {
    try {
      switch (c.reader) {
        case Levels: SaveFileFormat::ReadLevels(c.bytes); break;
        case Resources: SaveFileFormat::ReadSaves(c.bytes); break;
        case Settings: SaveFileFormat::ReadOthers(c.bytes); break;
        case Any: SaveFileFormat::ReadAny(c.bytes); break;
      }
      // Reached only when the reader returned normally; without it, input wrongly accepted would
      // pass unnoticed.
      ADD_FAILURE() << c.what << ": read without an error";
    } catch (const SaveFormatError& e) {
      // Only SaveFormatError is caught, so a reader that lets another exception type escape fails
      // the test as well.
      EXPECT_THAT(e.what(), StartsWith(c.message)) << c.what;
    }
  }
}

}  // namespace
}  // namespace grombolt::test

// The three save files written by an independent implementation of the format: we read what it
// wrote, and what we write from the same records is what it wrote, byte for byte.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "TestFiles.h"
#include "platform/nrbf.h"

namespace grombolt::nrbf {
namespace {

using test::FixturePath;
using test::ReadFileBytes;

// Part of the bytes under comparison: the builders write it and the look-ups expect it, so a
// single changed character makes both the reading and the byte tests fail.
const std::string kLibrary = "GameData, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// One row drives both directions: the reading test compares against it and BuildWorld builds from
// it. The first `openLevels` levels are open, whatever their stars: Desert with 5 opens levels "1"
// to "5", although "5" has no stars.
struct ExpectedWorld {
  const char* name;
  bool isOpen;
  std::array<std::int32_t, 10> stars;
  std::size_t openLevels;
};

// Rows are matched to the file by position, so their order is the file's order. The layout test
// spells out numbers that follow from seven rows (8 slots, version 7, 70 names) and must change
// along with them. An empty `{}` stands for ten zeros.
const ExpectedWorld kProgress[] = {
    {"Desert", true, {3, 2, 1, 3, 0, 0, 0, 0, 0, 0}, 5},
    {"Lava", true, {}, 1},
    {"Snow", false, {}, 0},
    {"Factory", false, {}, 0},
    {"Grass", false, {}, 0},
    {"Island", false, {}, 0},
    {"Pier", false, {}, 0},
};

// Throws where an assertion cannot be used, because the function returns a value; the test
// framework reports the exception as a failure of the calling test, with the file name and the
// reader's reason.
Value ReadFixture(const char* name) {
  const ReadResult result = Read(ReadFileBytes(FixturePath(name)));
  if (!result) throw std::runtime_error(std::string(name) + ": " + result.error().Describe());
  return result.value();
}

// Names count from one while `index` counts from zero, so index 0 becomes level "1". The members
// are added in the order the file holds them, which the byte comparison depends on.
std::shared_ptr<ClassObject> BuildLevel(std::size_t index, const ExpectedWorld& world) {
  auto level = MakeObject("LevelInfo", kLibrary);
  level->AddString("name", std::to_string(index + 1))
      .Add("countStars", world.stars[index])
      .Add("isOpen", index < world.openLevels);
  return level;
}

// Builds one level per entry of `stars`, ten in all, then hands the finished vector to MakeList,
// which adds the spare slots and the change counter that the file has too.
std::shared_ptr<ClassObject> BuildWorld(const ExpectedWorld& world) {
  std::vector<Value> levels;
  for (std::size_t i = 0; i < world.stars.size(); ++i) levels.emplace_back(BuildLevel(i, world));
  auto info = MakeObject("WorldInfo", kLibrary);
  info->AddString("name", world.name)
      .AddObject("levels", MakeList({"LevelInfo", kLibrary}, std::move(levels)))
      .Add("isOpen", world.isOpen);
  return info;
}

// Seven items make MakeList produce eight slots with a null tail and a version of 7, the layout
// the fixture is checked for above the builders' own byte comparison.
Value BuildProgress() {
  std::vector<Value> worlds;
  for (const ExpectedWorld& world : kProgress) worlds.emplace_back(BuildWorld(world));
  return MakeList({"WorldInfo", kLibrary}, std::move(worlds));
}

Value BuildResources() {
  auto saves = MakeObject("SavesCollection", kLibrary);
  saves->Add("CountWins", 7).Add("CountDH", 0).Add("CountRes", 4);
  return saves;
}

Value BuildSettings() {
  auto settings = MakeObject("OthersInfo", kLibrary);
  settings->Add("isSound", true)
      .Add("isMusic", false)
      .Add("useControlLeftHand", false)
      .AddString("typeControl", "2PadsAutoShoot")
      .AddString("quality", "High");
  return settings;
}

TEST(NrbfFixture, CampaignProgressHoldsTheDocumentedWorldsAndLevels) {
  const Value root = ReadFixture("Levels_progress.gd");
  EXPECT_EQ(root.AsObject().name(), ListClassName({"WorldInfo", kLibrary}));
  const auto worlds = ListItems(root);
  // Must stop the test on a mismatch, since the loop below uses the list's index to reach into
  // `kProgress`; the check for ten levels guards `stars` in the same way.
  ASSERT_EQ(worlds.size(), std::size(kProgress));
  for (std::size_t w = 0; w < worlds.size(); ++w) {
    const ExpectedWorld& expected = kProgress[w];
    SCOPED_TRACE(expected.name);
    const ClassObject& world = worlds[w].AsObject("WorldInfo");
    EXPECT_EQ(world.library(), kLibrary);
    EXPECT_EQ(world.GetString("name"), expected.name);
    EXPECT_EQ(world.Get<bool>("isOpen"), expected.isOpen);
    const auto levels = ListItems(world.Get("levels"));
    ASSERT_EQ(levels.size(), 10u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const ClassObject& level = levels[i].AsObject("LevelInfo");
      EXPECT_EQ(level.GetString("name"), std::to_string(i + 1));
      EXPECT_EQ(level.Get<std::int32_t>("countStars"), expected.stars[i]);
      EXPECT_EQ(level.Get<bool>("isOpen"), i < expected.openLevels);
    }
  }
}

// What the record code relies on when it writes the lists back: capacity with a null tail, the
// change counter, the member types, and one string object per level name.
TEST(NrbfFixture, CampaignProgressKeepsTheListLayoutOfItsWriter) {
  const Value root = ReadFixture("Levels_progress.gd");
  const ClassObject& list = root.AsObject();
  EXPECT_TRUE(list.IsSystemClass());
  EXPECT_EQ(list.Find("_items")->type, MemberType::Class("WorldInfo[]", kLibrary));
  EXPECT_EQ(list.GetArray("_items").elementType, MemberType::Class("WorldInfo", kLibrary));
  // Capacity goes 0, 4, 8 as items are added, so seven worlds leave slot 7 null. The ten levels of
  // a world need 16 slots, and slot 10 is the first empty one.
  EXPECT_EQ(list.GetArray("_items").elements.size(), 8u);
  EXPECT_TRUE(list.GetArray("_items").elements[7].IsNull());
  EXPECT_EQ(list.Get<std::int32_t>("_version"), 7);

  // Collects node addresses, not texts. They stay distinct because `root` keeps the whole graph
  // alive while the set is filled.
  std::set<const void*> levelNames;
  for (const Value& world : ListItems(root)) {
    const ClassObject& info = world.AsObject();
    EXPECT_EQ(info.Find("levels")->type, MemberType::SystemClass(ListClassName({"LevelInfo", kLibrary})));
    EXPECT_EQ(info.Find("isOpen")->type, MemberType::Of(PrimitiveType::Boolean));
    const ClassObject& levels = info.GetObject("levels");
    EXPECT_EQ(levels.GetArray("_items").elements.size(), 16u);
    EXPECT_TRUE(levels.GetArray("_items").elements[10].IsNull());
    EXPECT_EQ(levels.Get<std::int32_t>("_version"), 10);
    for (const Value& level : ListItems(info.Get("levels"))) {
      EXPECT_EQ(level.AsObject().Find("countStars")->type, MemberType::Of(PrimitiveType::Int32));
      levelNames.insert(level.AsObject().Get("name").Identity());
    }
  }
  // Seven worlds of ten levels. The texts "1" to "10" recur in each world, so a reader that merged
  // equal strings would end up with fewer than 70 nodes.
  EXPECT_EQ(levelNames.size(), 70u);
}

TEST(NrbfFixture, ResourcesHoldTheDocumentedCounts) {
  const Value root = ReadFixture("kvd_7_0_4.ps");
  const ClassObject& saves = root.AsObject("SavesCollection");
  EXPECT_EQ(saves.library(), kLibrary);
  EXPECT_EQ(saves.Get<std::int32_t>("CountWins"), 7);
  EXPECT_EQ(saves.Get<std::int32_t>("CountDH"), 0);
  EXPECT_EQ(saves.Get<std::int32_t>("CountRes"), 4);
}

TEST(NrbfFixture, SettingsHoldTheDocumentedChoices) {
  const Value root = ReadFixture("OtherInfo_custom.gd");
  const ClassObject& settings = root.AsObject("OthersInfo");
  EXPECT_TRUE(settings.Get<bool>("isSound"));
  EXPECT_FALSE(settings.Get<bool>("isMusic"));
  EXPECT_FALSE(settings.Get<bool>("useControlLeftHand"));
  EXPECT_EQ(settings.GetString("typeControl"), "2PadsAutoShoot");
  EXPECT_EQ(settings.GetString("quality"), "High");
}

// Holds the builder as a function pointer, so a graph is built only when the test calls it and a
// thrown error lands in that test.
struct FixtureCase {
  const char* file;
  Value (*build)();
};

const FixtureCase kFixtures[] = {
    {"Levels_progress.gd", BuildProgress},
    {"kvd_7_0_4.ps", BuildResources},
    {"OtherInfo_custom.gd", BuildSettings},
};

// Passes only if the graph keeps all that the file expresses, including null tails, member types
// and sharing, since Write sees nothing but what Read returned.
TEST(NrbfFixture, EachFixtureIsRewrittenByteForByte) {
  for (const FixtureCase& fixture : kFixtures) {
    SCOPED_TRACE(fixture.file);
    EXPECT_EQ(Write(ReadFixture(fixture.file)), ReadFileBytes(FixturePath(fixture.file)));
  }
}

// The records built with the helpers, as the game's record code builds them, come out exactly as
// the independent writer laid them out.
TEST(NrbfFixture, RecordsBuiltWithTheHelpersMatchEachFixture) {
  // Nothing is read into a graph here, so a failure in this test alone points at the builders or
  // the Make helpers and not at the reader.
  for (const FixtureCase& fixture : kFixtures) {
    SCOPED_TRACE(fixture.file);
    EXPECT_EQ(Write(fixture.build()), ReadFileBytes(FixturePath(fixture.file)));
  }
}

}  // namespace
}  // namespace grombolt::nrbf

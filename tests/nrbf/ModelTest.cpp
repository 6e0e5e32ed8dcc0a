// The value model as the record code uses it: typed look-ups that name what is wrong, the generic
// list helpers, and the writer refusing values the format cannot carry.

#include <gtest/gtest.h>

#include <string>

#include "platform/nrbf.h"

namespace grombolt::nrbf {
namespace {

const std::string kLibrary = "GameData, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Makes a new object at each call. `note` is a string member that holds null, so its type is given
// explicitly; it lets the tests tell a null member from a missing one.
std::shared_ptr<ClassObject> Level() {
  auto level = MakeObject("LevelInfo", kLibrary);
  level->AddString("name", "3").Add("countStars", 2).Add("isOpen", true).Add("note", MemberType::String(), Value());
  return level;
}

// Returns the error's text, or a marker that matches no expected message when nothing is thrown.
// Exceptions of other types pass through and fail the test.
std::string SchemaMessage(const std::function<void()>& lookUp) {
  try {
    lookUp();
  } catch (const SchemaError& error) {
    return error.what();
  }
  return "no SchemaError";
}

TEST(NrbfModel, LookUpsReturnTypedMembers) {
  const auto level = Level();
  EXPECT_EQ(level->GetString("name"), "3");
  EXPECT_EQ(level->Get<std::int32_t>("countStars"), 2);
  EXPECT_TRUE(level->Get<bool>("isOpen"));
  EXPECT_TRUE(level->Get("note").IsNull());
  // Find answers null for an absent member, whereas Get throws, as the next test shows.
  EXPECT_EQ(level->Find("missing"), nullptr);
}

TEST(NrbfModel, FailedLookUpsNameTheClassTheMemberAndWhatWasFound) {
  const auto level = Level();
  // The last two cases start from a Value and not from a member look-up, so their messages carry
  // no "LevelInfo.member" prefix.
  const Value asValue = level;
  const struct {
    const char* what;
    std::function<void()> lookUp;
    const char* message;
  } cases[] = {
      {"wrong primitive", [&] { level->Get<bool>("countStars"); }, "LevelInfo.countStars: expected bool, found int32"},
      {"string as int", [&] { level->Get<std::int32_t>("name"); }, "LevelInfo.name: expected int32, found string"},
      {"null string", [&] { level->GetString("note"); }, "LevelInfo.note: expected string, found null"},
      {"not an object", [&] { level->GetObject("name"); }, "LevelInfo.name: expected a class instance, found string"},
      {"not an array", [&] { level->GetArray("isOpen"); }, "LevelInfo.isOpen: expected array, found bool"},
      {"missing member", [&] { level->Get("stars"); }, "LevelInfo has no member stars"},
      {"other class", [&] { asValue.AsObject("WorldInfo"); }, "expected instance of WorldInfo, found instance of LevelInfo"},
      {"not a list", [&] { ListItems(asValue); }, "expected a generic list, found instance of LevelInfo"},
  };
  // Messages are compared whole, so rewording one in the model means changing it here. EXPECT lets
  // the remaining cases run after a failure.
  for (const auto& c : cases) EXPECT_EQ(SchemaMessage(c.lookUp), c.message) << c.what;
}

// Capacity starts at 0, becomes 4 with the first item and doubles when full: 5 items need 8 slots,
// 10 need 16 and 17 need 32. A list that is exactly full, as with 4 or 16, does not grow.
TEST(NrbfModel, MakeListGrowsItsCapacityAsRepeatedAddsDo) {
  const struct {
    std::size_t items;
    std::size_t capacity;
  } cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {7, 8}, {10, 16}, {16, 16}, {17, 32}};
  for (const auto& c : cases) {
    // Level() runs once per case and the vector repeats that one value, which is enough because
    // only the counts are checked.
    const auto list = MakeList({"LevelInfo", kLibrary}, std::vector<Value>(c.items, Value(Level())));
    const auto& slots = list->GetArray("_items").elements;
    EXPECT_EQ(slots.size(), c.capacity) << c.items << " items";
    EXPECT_EQ(list->Get<std::int32_t>("_size"), static_cast<std::int32_t>(c.items));
    // Without a third argument the version equals the number of items, as if each had been added
    // once.
    EXPECT_EQ(list->Get<std::int32_t>("_version"), static_cast<std::int32_t>(c.items));
    EXPECT_EQ(ListItems(list).size(), c.items);
  }
  // An explicit version wins over the item count, here 12 for an empty list.
  EXPECT_EQ(MakeList({"LevelInfo", kLibrary}, {}, 12)->Get<std::int32_t>("_version"), 12);
}

// One item gives four slots, so a size of 5 reaches past the array and -1 lies below it. Either
// must raise the error before any slot is read with it.
TEST(NrbfModel, ListItemsRejectsASizeOutsideItsItems) {
  for (const std::int32_t size : {-1, 5}) {
    auto list = MakeList({"LevelInfo", kLibrary}, {Level()});
    // Member 1 is `_size`, after `_items` and before `_version`; it is overwritten directly
    // because MakeList itself sets a size that fits.
    list->members()[1].value = Value(size);
    EXPECT_THROW(ListItems(list), SchemaError) << size;
  }
}

// Works like SchemaMessage for the writer: the bytes of a successful write are dropped and the
// marker is returned instead.
std::string WriteErrorMessage(const Value& root) {
  try {
    Write(root);
  } catch (const WriteError& error) {
    return error.what();
  }
  return "no WriteError";
}

// Takes type and value separately so that they can contradict each other. Adding such a member is
// accepted; the conflict surfaces only when the object is written.
std::shared_ptr<ClassObject> OneMember(MemberType type, Value value) {
  auto holder = MakeObject("Holder", kLibrary);
  holder->Add("m", std::move(type), std::move(value));
  return holder;
}

TEST(NrbfWriter, RefusesValuesTheFormatCannotCarry) {
  // The graphs are built while this table is initialised, outside WriteErrorMessage, so a case
  // passes only if Write does the refusing. Array elements are numbered from zero: in {1, null}
  // the null is element 1. The lone surrogate 0xD800 is reported in decimal as 55296. The two
  // DateTime cases each spoil one part, ticks of -1 or kind 4, and leave the other at zero.
  const struct {
    const char* what;
    Value root;
    const char* message;
  } cases[] = {
      {"null root", Value(), "the root must be a class instance, an array or a string, not null"},
      {"primitive root", Value(3), "the root must be a class instance, an array or a string, not int32"},
      {"wrong primitive", OneMember(MemberType::Of(PrimitiveType::Int32), Value(true)),
       "Holder.m: typed int32, cannot hold bool"},
      {"null primitive", OneMember(MemberType::Of(PrimitiveType::Boolean), Value()),
       "Holder.m: typed bool, cannot hold null"},
      {"object in a string", OneMember(MemberType::String(), Level()),
       "Holder.m: typed string, cannot hold instance of LevelInfo"},
      {"string in an array slot", OneMember(MemberType::StringArray(), Value::String("x")),
       "Holder.m: typed string[], cannot hold string"},
      {"class without a library", OneMember(MemberType::Class("Loose", ""), Value()),
       "a class outside the runtime's own needs a library name"},
      {"primitive array element", MakeArray(MemberType::Of(PrimitiveType::Int32), {Value(1), Value()}),
       "element 1 of an array of int32 cannot be null"},
      {"string array element", MakeArray(MemberType::String(), {Value(1)}),
       "element 0 of an array of string cannot be int32"},
      {"lone surrogate", OneMember(MemberType::Of(PrimitiveType::Char), Value(u'\xd800')),
       "char 55296 is a lone surrogate, which UTF-8 cannot carry"},
      {"ticks out of range", OneMember(MemberType::Of(PrimitiveType::DateTime), Value(DateTime{-1, 0})),
       "DateTime ticks -1 of kind 0 are out of range"},
      {"kind out of range", OneMember(MemberType::Of(PrimitiveType::DateTime), Value(DateTime{0, 4})),
       "DateTime ticks 0 of kind 4 are out of range"},
  };
  for (const auto& c : cases) EXPECT_EQ(WriteErrorMessage(c.root), c.message) << c.what;
}

}  // namespace
}  // namespace grombolt::nrbf

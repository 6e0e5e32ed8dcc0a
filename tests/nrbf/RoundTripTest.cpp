// Every record shape the writer produces, written, read back and written again.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "GraphMatch.h"
#include "StreamBytes.h"
#include "platform/nrbf.h"

namespace grombolt::nrbf {
namespace {

// Two distinct library names let one graph draw classes from more than one library; objects built
// with the same string share a library.
const std::string kLibrary = "Shapes, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kOtherLibrary = "Parts, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null";

// Every call makes a new object, so two leaves share a class but not an identity. To put one leaf
// in two places, keep the returned pointer and add it twice.
std::shared_ptr<ClassObject> Leaf(std::int32_t n) {
  auto leaf = MakeObject("Shapes.Leaf", kLibrary);
  leaf->Add("n", n);
  return leaf;
}

// Resizing fills the new slots with default values, and a default Value is the null used
// throughout these graphs. A count of 0 leaves the vector as it was.
void AppendNulls(std::vector<Value>& values, std::size_t count) { values.resize(values.size() + count); }

Value EveryPrimitiveMember() {
  auto sample = MakeObject("Shapes.AllPrimitives", kLibrary);
  // The integers sit at an end of their range or close to it, where a wrong width or sign would
  // show. The three chars take one, two and three bytes in UTF-8.
  sample->Add("flag", true)
      .Add("byte", std::uint8_t{250})
      .Add("ascii", u'A')
      .Add("latin", u'\u00e9')
      .Add("euro", u'\u20ac')
      .Add("decimal", Decimal{"-79228162514264337593543950335"})
      .Add("double", -2.25e300)
      .Add("int16", std::numeric_limits<std::int16_t>::min())
      .Add("int32", std::numeric_limits<std::int32_t>::min())
      .Add("int64", std::numeric_limits<std::int64_t>::min())
      .Add("sbyte", std::int8_t{-128})
      .Add("single", 1.5f)
      .Add("span", TimeSpan{-864000000000})
      .Add("date", DateTime{637134336000000000, 1})
      .Add("uint16", std::numeric_limits<std::uint16_t>::max())
      .Add("uint32", std::numeric_limits<std::uint32_t>::max())
      .Add("uint64", std::numeric_limits<std::uint64_t>::max());
  return sample;
}

Value SharedAndDistinctStrings() {
  // Copies of one Value stand for the same string, while "equal" has the same text but is built
  // separately. The writer refers back to a string it has met, so the two cases exercise different
  // paths. The 200-character string needs a two-byte length, C8 01.
  const Value shared = Value::String("Desert");
  auto names = MakeObject("Shapes.Names", kLibrary);
  names->Add("first", MemberType::String(), shared)
      .Add("again", MemberType::String(), shared)
      .AddString("equal", "Desert")
      .AddString("empty", "")
      .AddString("long", std::string(200, 'x'))
      .AddString("utf8", "\xc3\xa9t\xc3\xa9")
      .Add("none", MemberType::String(), Value());
  return names;
}

Value SharedObjectsAndReusedMetadata() {
  auto left = Leaf(1);
  auto tree = MakeObject("Shapes.Tree", kLibrary);
  // One leaf hangs under two members of its own class and again under an object-typed one, so it
  // must come back as one object. The second leaf is a different object of a class the stream has
  // already described.
  tree->AddObject("left", left)
      .AddObject("right", left)
      .AddObject("other", Leaf(2))
      .Add("any", MemberType::Object(), left)
      .Add("boxed", MemberType::Object(), Value(std::int64_t{-5}))
      .Add("missing", MemberType::Class("Shapes.Leaf", kLibrary), Value());
  return tree;
}

Value ClassesFromTwoLibraries() {
  auto part = MakeObject("Parts.Part", kOtherLibrary);
  part->AddString("label", "bolt");
  auto holder = MakeObject("Shapes.Holder", kLibrary);
  // The null member still declares its class from the second library, so type information is
  // needed even where there is no object.
  holder->AddObject("part", part).Add("none", MemberType::Class("Parts.Part", kOtherLibrary), Value());
  return holder;
}

Value ObjectArrayWithNullRuns() {
  // The null runs are 1, 2, 255, 256 and 300 long, each ended by a real element or the array's
  // end. 255 is the largest count that fits in one byte and 256 the first that doesn't, so both
  // sides of that boundary are covered.
  std::vector<Value> elements{Value(std::int32_t{7}), Value::String("a"), Value(), Leaf(3)};
  AppendNulls(elements, 2);
  elements.emplace_back(true);
  AppendNulls(elements, 255);
  elements.push_back(Value::String("b"));
  AppendNulls(elements, 256);
  elements.emplace_back(Leaf(4));
  AppendNulls(elements, 300);
  return MakeArray(MemberType::Object(), std::move(elements));
}

Value StringArray() {
  const Value repeated = Value::String("twice");
  // The adjacent nulls form a run in a string-typed array, and the second "twice" comes after it
  // as a repeat of the first.
  return MakeArray(MemberType::String(), {repeated, Value(), Value(), repeated, Value::String("once")});
}

Value PrimitiveArrays() {
  auto arrays = MakeObject("Shapes.Arrays", kLibrary);
  // One type argument sets both the member's declared array type and the array's element type, so
  // the two can't disagree.
  const auto add = [&](const char* name, PrimitiveType type, std::vector<Value> elements) {
    arrays->Add(name, MemberType::PrimitiveArray(type), MakeArray(MemberType::Of(type), std::move(elements)));
  };
  add("ints", PrimitiveType::Int32, {Value(1), Value(-1), Value(std::numeric_limits<std::int32_t>::max())});
  // An array of length zero is a real object, unlike the null under "nothing" below; the two must
  // stay apart.
  add("empty", PrimitiveType::Int32, {});
  add("bytes", PrimitiveType::Byte, {Value(std::uint8_t{0}), Value(std::uint8_t{255})});
  add("flags", PrimitiveType::Boolean, {Value(true), Value(false)});
  add("chars", PrimitiveType::Char, {Value(u'z'), Value(u'\u00df'), Value(u'\uffee')});
  add("decimals", PrimitiveType::Decimal, {Value(Decimal{"0.5"}), Value(Decimal{"-3"})});
  // Negative zero compares equal to zero, so a sign lost in reading is caught by comparing bytes,
  // not by a plain ==.
  add("doubles", PrimitiveType::Double, {Value(0.1), Value(-0.0)});
  add("dates", PrimitiveType::DateTime, {Value(DateTime{1, 2}), Value(DateTime{0, 0})});
  arrays->Add("nothing", MemberType::PrimitiveArray(PrimitiveType::Int16), Value());
  return arrays;
}

Value ListOfClasses() { return MakeList({"Shapes.Leaf", kLibrary}, {Leaf(1), Leaf(2), Value(), Leaf(3), Leaf(5)}); }

// With no elements to look at, the element class can come only from the type passed in.
Value EmptyList() { return MakeList({"Shapes.Leaf", kLibrary}, {}); }

Value JaggedArray() {
  const auto ints = [](std::vector<Value> elements) {
    return MakeArray(MemberType::Of(PrimitiveType::Int32), std::move(elements));
  };
  // The outer array's element type is itself an array type. Its rows are one number, null and
  // empty, so a missing row and a row without elements must be told apart.
  return MakeArray(MemberType::PrimitiveArray(PrimitiveType::Int32), {ints({Value(1)}), Value(), ints({})});
}

Value SystemClassArray() {
  // The class is given an empty library name and is later used as a system class element type. The
  // same object fills two slots.
  auto version = MakeObject("System.Version", "");
  version->Add("_Major", 1).Add("_Minor", 2);
  return MakeArray(MemberType::SystemClass("System.Version"), {version, version, Value()});
}

Value StringRoot() { return Value::String("just a string"); }

// Builds 201 objects, the head and 200 more, each reachable only through the one before. Code that
// follows members by recursion would nest that deep.
Value LongChainOfObjects() {
  auto head = MakeObject("Shapes.Link", kLibrary);
  auto link = head;
  for (int i = 0; i < 200; ++i) {
    auto next = MakeObject("Shapes.Link", kLibrary);
    link->Add("next", MemberType::Class("Shapes.Link", kLibrary), next);
    link = next;
  }
  // The last link gets an explicit null, so all the links have the same member list.
  link->Add("next", MemberType::Class("Shapes.Link", kLibrary), Value());
  return head;
}

struct Shape {
  const char* name;
  // Holding a function rather than a value puts off building the graph until its test runs.
  std::function<Value()> build;
};

// A builder is tested only if it has a row here. The names become test names, so they must be
// unique and use only letters, digits and underscores.
const Shape kShapes[] = {
    {"EveryPrimitiveMember", EveryPrimitiveMember},
    {"SharedAndDistinctStrings", SharedAndDistinctStrings},
    {"SharedObjectsAndReusedMetadata", SharedObjectsAndReusedMetadata},
    {"ClassesFromTwoLibraries", ClassesFromTwoLibraries},
    {"ObjectArrayWithNullRuns", ObjectArrayWithNullRuns},
    {"StringArray", StringArray},
    {"PrimitiveArrays", PrimitiveArrays},
    {"ListOfClasses", ListOfClasses},
    {"EmptyList", EmptyList},
    {"JaggedArray", JaggedArray},
    {"SystemClassArray", SystemClassArray},
    {"StringRoot", StringRoot},
    {"LongChainOfObjects", LongChainOfObjects},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Shape;
// otherwise failures would print the raw bytes of the struct.
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

class NrbfRoundTrip : public ::testing::TestWithParam<Shape> {};

TEST_P(NrbfRoundTrip, ReadsBackTheSameGraphAndWritesTheSameBytes) {
  const Value original = GetParam().build();
  const std::vector<std::uint8_t> bytes = Write(original);
  const ReadResult read = Read(bytes);
  // Stops here on a failed read, since the checks below need a value.
  ASSERT_TRUE(read) << read.error().Describe();
  EXPECT_TRUE(test::GraphsMatch(original, read.value()));
  // Writing the graph that was read must give the same ids, record order and null runs, which ties
  // the reader's result to the writer's layout as well as to the original graph.
  EXPECT_EQ(Write(read.value()), bytes);
}

INSTANTIATE_TEST_SUITE_P(Shapes, NrbfRoundTrip, ::testing::ValuesIn(kShapes),
                         [](const auto& shape) { return std::string(shape.param.name); });

// The exact records for the element kinds of an object array: a boxed primitive, a string written
// where it is first met and referred to after, and each of the three null-run records.
TEST(NrbfWriter, LaysOutObjectArrayElementsRecordByRecord) {
  // Both uses copy this one Value, which is why the second comes out as a reference to id 2 and
  // not as another string.
  const Value text = Value::String("a");
  std::vector<Value> elements{Value(std::int32_t{7}), text, Value(), text};
  AppendNulls(elements, 2);
  // Adding no nulls must not disturb the run of two before it, which still comes out as 0D 02.
  AppendNulls(elements, 0);
  elements.emplace_back(Leaf(9));
  AppendNulls(elements, 256);
  // The length is 4 + 2 + 0 + 1 + 256 = 263. The array takes id 1, the string 2, the leaf 3 and
  // its library 4. The leaf's slot holds only a reference; its library and class records follow
  // once all the elements are written. Counts are little-endian, so 256 nulls read 00 01 00 00.
  const auto expected = test::StreamBytes()
                            .Header(1)
                            .Hex("10 01000000")
                            .Int32(263)
                            .Hex("08 08 07000000")
                            .Hex("06 02000000 01 61")
                            .Hex("0A")
                            .Hex("09 02000000")
                            .Hex("0D 02")
                            .Hex("09 03000000")
                            .Hex("0E 00010000")
                            .Hex("0C 04000000")
                            .Text(kLibrary)
                            .Hex("05 03000000")
                            .Text("Shapes.Leaf")
                            .Hex("01000000")
                            .Text("n")
                            .Hex("00 08 04000000 09000000")
                            .Hex("0B")
                            .bytes();
  EXPECT_EQ(Write(MakeArray(MemberType::Object(), std::move(elements))), expected);
}

}  // namespace
}  // namespace grombolt::nrbf

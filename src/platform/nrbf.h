#pragma once
// Object graphs in the [MS-NRBF] binary format: a value model, a reader and a writer.
//
// A graph is a tree of `Value`s whose class instances, arrays and strings are shared nodes: copying
// a Value copies a reference, so an object referenced from two places stays one object, and the
// writer writes it once and refers to it again, as the format does. Every member carries the type
// information the format records for it, so a graph read from a file is written back the same way.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace grombolt::nrbf {

// Codes of the fixed-size primitive types, numbered as the format numbers them.
enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

// How class metadata types a member or an array's elements.
enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

// A decimal number kept as the text the format stores it in.
struct Decimal {
  std::string text;
  bool operator==(const Decimal&) const = default;
};

// A duration in ticks of 100 ns.
struct TimeSpan {
  std::int64_t ticks = 0;
  bool operator==(const TimeSpan&) const = default;
};

// A point in time: ticks of 100 ns since 0001-01-01 (below 2^62) and the kind of clock
// (0 unspecified, 1 UTC, 2 local).
struct DateTime {
  std::int64_t ticks = 0;
  std::uint8_t kind = 0;
  bool operator==(const DateTime&) const = default;
};

// One primitive value; the alternatives follow the order of PrimitiveType.
using Primitive = std::variant<bool, std::uint8_t, char16_t, Decimal, double, std::int16_t,
                               std::int32_t, std::int64_t, std::int8_t, float, TimeSpan, DateTime,
                               std::uint16_t, std::uint32_t, std::uint64_t>;

namespace detail {
template <class T, class Variant>
struct AlternativeIndex;
template <class T, class... Alternatives>
struct AlternativeIndex<T, std::variant<Alternatives...>> {
  static constexpr std::size_t matches = (std::size_t{std::is_same_v<T, Alternatives>} + ...);
  static constexpr std::size_t value = [] {
    std::size_t index = 0;
    (void)((std::is_same_v<T, Alternatives> ? false : (++index, true)) && ...);
    return index;
  }();
};
inline constexpr PrimitiveType kPrimitiveTypeByIndex[] = {
    PrimitiveType::Boolean, PrimitiveType::Byte,     PrimitiveType::Char,
    PrimitiveType::Decimal, PrimitiveType::Double,   PrimitiveType::Int16,
    PrimitiveType::Int32,   PrimitiveType::Int64,    PrimitiveType::SByte,
    PrimitiveType::Single,  PrimitiveType::TimeSpan, PrimitiveType::DateTime,
    PrimitiveType::UInt16,  PrimitiveType::UInt32,   PrimitiveType::UInt64,
};
}  // namespace detail

// The C++ types that stand for a primitive type, exactly (no conversions).
template <class T>
concept Scalar = detail::AlternativeIndex<T, Primitive>::matches == 1;

template <Scalar T>
constexpr PrimitiveType PrimitiveTypeOf() {
  return detail::kPrimitiveTypeByIndex[detail::AlternativeIndex<T, Primitive>::value];
}
PrimitiveType TypeOf(const Primitive& primitive);
std::string_view NameOf(PrimitiveType type);  // "int32", "bool", ...

// Thrown when a graph does not have the shape the caller asked for: a missing member, a value of
// another kind, a list that is not one.
class SchemaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown by Write for a graph the format cannot carry.
class WriteError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class Value;
class ClassObject;
struct ArrayObject;

// The type information of a member or of an array's elements.
struct MemberType {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Boolean;  // Primitive and PrimitiveArray only
  std::string className;                             // SystemClass and Class only
  std::string library;                               // Class only

  static MemberType Of(PrimitiveType type);
  static MemberType String();
  static MemberType Object();
  static MemberType SystemClass(std::string className);
  static MemberType Class(std::string className, std::string library);
  static MemberType ObjectArray();
  static MemberType StringArray();
  static MemberType PrimitiveArray(PrimitiveType type);

  // Whether a slot of this type may hold the value: a primitive slot holds exactly its primitive,
  // a string slot a string or null, an array slot an array or null; the others take any value.
  bool Accepts(const Value& value) const;
  std::string Describe() const;
  bool operator==(const MemberType&) const = default;
};

class Value {
 public:
  enum class Kind { Null, PrimitiveValue, String, Object, Array };

  Value() = default;
  template <Scalar T>
  explicit Value(T scalar)
      : data_(std::in_place_type<Primitive>, std::in_place_type<T>, std::move(scalar)) {}
  explicit Value(Primitive primitive);
  Value(std::shared_ptr<ClassObject> object);  // a null pointer makes a null value
  Value(std::shared_ptr<ArrayObject> array);   // a null pointer makes a null value
  static Value String(std::string text);       // a new string object

  Kind kind() const;
  bool IsNull() const { return kind() == Kind::Null; }
  bool IsPrimitive() const { return kind() == Kind::PrimitiveValue; }
  bool IsString() const { return kind() == Kind::String; }
  bool IsObject() const { return kind() == Kind::Object; }
  bool IsArray() const { return kind() == Kind::Array; }
  template <Scalar T>
  bool Is() const {
    const auto* primitive = std::get_if<Primitive>(&data_);
    return primitive != nullptr && std::holds_alternative<T>(*primitive);
  }

  // Typed access; each throws SchemaError naming what it found instead.
  template <Scalar T>
  const T& As() const {
    if (!Is<T>()) ThrowMismatch(NameOf(PrimitiveTypeOf<T>()));
    return std::get<T>(std::get<Primitive>(data_));
  }
  const Primitive& AsPrimitive() const;
  const std::string& AsString() const;
  const ClassObject& AsObject() const;
  ClassObject& AsObject();
  const ClassObject& AsObject(std::string_view className) const;  // also checks the class name
  const ArrayObject& AsArray() const;
  ArrayObject& AsArray();

  // The address of the shared node (nullptr for null and primitives): equal for every copy of
  // one reference, so it tells shared objects from equal ones.
  const void* Identity() const;
  std::string Describe() const;  // "null", "int32", "string", "instance of WorldInfo", "array"

 private:
  [[noreturn]] void ThrowMismatch(std::string_view expected) const;

  std::variant<std::monostate, Primitive, std::shared_ptr<const std::string>,
               std::shared_ptr<ClassObject>, std::shared_ptr<ArrayObject>>
      data_;
};

struct Member {
  std::string name;
  MemberType type;
  Value value;
};

// An instance of a class: its name, its library (empty for the runtime's own classes, which the
// format records without one) and its members in order.
class ClassObject {
 public:
  ClassObject(std::string name, std::string library);

  const std::string& name() const { return name_; }
  const std::string& library() const { return library_; }
  bool IsSystemClass() const { return library_.empty(); }
  const std::vector<Member>& members() const { return members_; }
  std::vector<Member>& members() { return members_; }

  ClassObject& Add(std::string memberName, MemberType type, Value value);
  template <Scalar T>
  ClassObject& Add(std::string memberName, T scalar) {
    return Add(std::move(memberName), MemberType::Of(PrimitiveTypeOf<T>()), Value(std::move(scalar)));
  }
  ClassObject& AddString(std::string memberName, std::string text);
  // The member is typed with the object's own class.
  ClassObject& AddObject(std::string memberName, std::shared_ptr<ClassObject> object);

  const Member* Find(std::string_view memberName) const;
  // Typed look-ups; each throws SchemaError naming the class and the member.
  const Value& Get(std::string_view memberName) const;
  template <Scalar T>
  const T& Get(std::string_view memberName) const {
    const Value& value = Get(memberName);
    if (!value.Is<T>()) ThrowMismatch(memberName, NameOf(PrimitiveTypeOf<T>()), value);
    return value.As<T>();
  }
  const std::string& GetString(std::string_view memberName) const;
  const ClassObject& GetObject(std::string_view memberName) const;
  const ArrayObject& GetArray(std::string_view memberName) const;

 private:
  [[noreturn]] void ThrowMismatch(std::string_view memberName, std::string_view expected,
                                  const Value& found) const;

  std::string name_;
  std::string library_;
  std::vector<Member> members_;
};

// A single-dimensional array with a lower bound of 0.
struct ArrayObject {
  MemberType elementType;
  std::vector<Value> elements;
};

inline std::shared_ptr<ClassObject> MakeObject(std::string className, std::string library) {
  return std::make_shared<ClassObject>(std::move(className), std::move(library));
}
inline std::shared_ptr<ArrayObject> MakeArray(MemberType elementType, std::vector<Value> elements) {
  return std::make_shared<ArrayObject>(ArrayObject{std::move(elementType), std::move(elements)});
}

// A user class named by its full name and the full name of its library, e.g.
// {"WorldInfo", "GameData, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"}.
struct ClassType {
  std::string name;
  std::string library;
};

// The runtime's generic list of a user class: the system class
// "System.Collections.Generic.List`1[[<item>, <library>]]" with the members `_items` (an array as
// long as the list's capacity, null past the count), `_size` and `_version`.
std::string ListClassName(const ClassType& item);
// Lays the list out as the runtime does after one Add per item: the capacity grows 0, 4, 8, 16, ...
// and `_version` counts the Adds unless given.
std::shared_ptr<ClassObject> MakeList(const ClassType& item, std::vector<Value> items,
                                      std::optional<std::int32_t> version = std::nullopt);
// The first `_size` entries of a list's `_items`; throws SchemaError if the value is no such list.
std::span<const Value> ListItems(const Value& list);

struct ReadError {
  std::string message;
  std::size_t offset = 0;  // of the byte where reading failed
  std::string Describe() const;  // "byte 42: ..."
};

// Bounds on what a file may make the reader build, whatever its header claims.
struct ReadLimits {
  std::size_t maxDepth = 256;          // longest chain of nested objects and arrays
  std::size_t maxMemory = 64u << 20;   // estimated bytes of the graph in memory
};

class ReadResult {
 public:
  explicit ReadResult(Value root) : outcome_(std::move(root)) {}
  explicit ReadResult(ReadError error) : outcome_(std::move(error)) {}

  bool ok() const { return std::holds_alternative<Value>(outcome_); }
  explicit operator bool() const { return ok(); }
  const Value& value() const { return std::get<Value>(outcome_); }  // only when ok()
  const ReadError& error() const { return std::get<ReadError>(outcome_); }  // only when !ok()

 private:
  std::variant<Value, ReadError> outcome_;
};

// Reads one serialized graph: the header, its records and the message end, and nothing after.
ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

// Writes the graph under `root` (a class instance, an array or a string) record by record as the
// runtime's own serializer lays it out. Throws WriteError for a value that does not fit its type.
std::vector<std::uint8_t> Write(const Value& root);

}  // namespace grombolt::nrbf

/*
 * Parses a serialized object stream into a linked graph of Values by recursive descent. ReadStream
 * sets the order: header, records up to the end marker, references, then cycle and depth checks,
 * and only then the root. Object records recurse through Instantiate or ReadArray into
 * ReadSlotRecord and back to ReadObjectRecord. The cursor, memory budget, library names, class
 * layouts and object table are shared by these steps, so a Reader serves one stream. Lengths from
 * the input are checked against the bytes left or the budget before memory is set aside for them.
 */
#include "backends/nrbf/Reader.h"

#include <utility>

#include "backends/nrbf/FormatError.h"
#include "backends/nrbf/GraphValidator.h"

namespace grombolt::nrbf {

namespace {

// The header's record type takes byte 0, so the root id starts at byte 1.
constexpr std::size_t kRootIdOffset = 1;

bool IsValidPrimitiveType(std::uint8_t code) {
  // Code 4 lies inside the range but belongs to no type, so the bounds alone aren't enough.
  return code >= static_cast<std::uint8_t>(PrimitiveType::Boolean) &&
         code <= static_cast<std::uint8_t>(PrimitiveType::UInt64) && code != 4;
}

// The fewest bytes one element of a primitive array can take.
std::size_t MinimumSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    // Single-byte types, but also char, which can be one UTF-8 byte, and decimal, whose text needs
    // at least its length byte.
    default: return 1;
  }
}

}  // namespace

Reader::Reader(std::span<const std::uint8_t> bytes, const ReadLimits& limits)
    : cursor_(bytes), limits_(limits), budget_(limits.maxMemory) {}

Value Reader::ReadGraph() {
  try {
    return ReadStream();
  } catch (...) {
    // Nodes hold each other through shared pointers, so a cycle linked before the failure would
    // never be freed.
    objects_.BreakLinks();
    throw;
  }
}

Value Reader::ReadStream() {
  const std::int32_t rootId = ReadHeader();
  ReadRecords();
  ExpectEnd();
  // Linking comes first because only references can close a cycle, and the validator sees only
  // what is linked.
  objects_.ResolveReferences();
  GraphValidator(objects_, limits_.maxDepth).Check();
  return objects_.Root(rootId, kRootIdOffset);
}

std::int32_t Reader::ReadHeader() {
  if (cursor_.ReadByte() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
    throw FormatError("not a serialized object graph: no stream header", 0);
  }
  const std::int32_t rootId = cursor_.ReadInt32();
  cursor_.ReadInt32();  // the header id, which names nothing in a plain graph
  // The version follows the type byte and two int32 fields, so this is byte 9.
  const std::size_t versionOffset = cursor_.offset();
  const std::int32_t major = cursor_.ReadInt32();
  const std::int32_t minor = cursor_.ReadInt32();
  if (major != kMajorVersion || minor != kMinorVersion) {
    throw FormatError("unsupported format version " + std::to_string(major) + "." + std::to_string(minor),
                      versionOffset);
  }
  return rootId;
}

void Reader::ReadRecords() {
  for (;;) {
    const std::size_t offset = cursor_.offset();
    const RecordType type = ReadRecordType();
    if (type == RecordType::MessageEnd) return;
    if (type == RecordType::BinaryLibrary) {
      ReadLibrary(offset);
    } else {
      // The returned Value is dropped: the object is already in objects_, where references and the
      // root lookup find it.
      ReadObjectRecord(type, offset, 0);
    }
  }
}

void Reader::ExpectEnd() const {
  if (cursor_.remaining() != 0) {
    cursor_.Fail(std::to_string(cursor_.remaining()) + " bytes follow the end of the message");
  }
}

RecordType Reader::ReadRecordType() {
  const std::size_t offset = cursor_.offset();
  const std::uint8_t byte = cursor_.ReadByte();
  const auto type = RecordTypeFromByte(byte);
  if (!type) throw FormatError("unknown record type " + std::to_string(byte), offset);
  return *type;
}

void Reader::ReadLibrary(std::size_t offset) {
  const std::int32_t id = cursor_.ReadInt32();
  std::string name = cursor_.ReadString();
  if (name.empty()) throw FormatError("library " + std::to_string(id) + " has an empty name", offset);
  budget_.Charge(sizeof(std::string) + name.size(), offset);
  if (!libraries_.emplace(id, std::move(name)).second) {
    throw FormatError("library id " + std::to_string(id) + " is defined twice", offset);
  }
}

// Each use copies the library's name, and a long name can be named by many short records.
std::string Reader::ReadLibraryReference() {
  const std::size_t offset = cursor_.offset();
  const std::int32_t id = cursor_.ReadInt32();
  const auto found = libraries_.find(id);
  if (found == libraries_.end()) {
    throw FormatError("library " + std::to_string(id) + " is not defined before its use", offset);
  }
  budget_.Charge(found->second.size(), offset);
  return found->second;
}

Value Reader::ReadObjectRecord(RecordType type, std::size_t offset, std::size_t depth) {
  // This bounds the recursion while parsing; with a limit of 2, depths 0 and 1 pass. Chains made
  // longer by references are left to GraphValidator.
  if (depth >= limits_.maxDepth) {
    throw FormatError("records nest more than " + std::to_string(limits_.maxDepth) + " deep", offset);
  }
  switch (type) {
    case RecordType::ClassWithId: return ReadClassWithId(offset, depth);
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes: return ReadClassRecord(type, offset, depth);
    case RecordType::BinaryObjectString: return ReadStringRecord(offset);
    case RecordType::BinaryArray: return ReadBinaryArray(offset, depth);
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString: return ReadSingleArray(type, offset, depth);
    // Nulls and references land here at the top level, where there is no slot to fill, and so does
    // an end marker found inside an object or array.
    default: throw FormatError("unexpected " + NameOf(type) + " record", offset);
  }
}

Value Reader::ReadClassWithId(std::size_t offset, std::size_t depth) {
  const std::int32_t id = cursor_.ReadInt32();
  const std::size_t metadataOffset = cursor_.offset();
  const std::int32_t metadataId = cursor_.ReadInt32();
  const auto found = layouts_.find(metadataId);
  if (found == layouts_.end()) {
    throw FormatError("no earlier class record has the id " + std::to_string(metadataId), metadataOffset);
  }
  const std::shared_ptr<const ClassObject> layout = found->second;
  return Instantiate(id, *layout, offset, depth);
}

Value Reader::ReadClassRecord(RecordType type, std::size_t offset, std::size_t depth) {
  const bool system = type == RecordType::SystemClassWithMembers ||
                      type == RecordType::SystemClassWithMembersAndTypes;
  const bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                     type == RecordType::ClassWithMembersAndTypes;
  const std::int32_t id = cursor_.ReadInt32();
  const std::shared_ptr<const ClassObject> layout = ReadLayout(system, typed, offset);
  // Stored before the members are read, because a nested record may already reuse this layout, as
  // when a chain node holds the next node. A repeated id leaves the first layout in place, and
  // Instantiate then rejects the id.
  layouts_.emplace(id, layout);
  return Instantiate(id, *layout, offset, depth);
}

// The class metadata as an instance whose members are all null; a record without member types
// reads every member as a record of its own, as an object-typed member is read.
std::shared_ptr<const ClassObject> Reader::ReadLayout(bool system, bool typed, std::size_t offset) {
  std::string name = cursor_.ReadString();
  const std::size_t countOffset = cursor_.offset();
  const std::size_t count = ReadLength("member count");
  // Even an empty member name takes its length byte, so count can't exceed the bytes left.
  RequireBytes(count, 1, countOffset);
  // A member takes a few bytes of input but far more once its name and type are held.
  budget_.Charge(count * (sizeof(std::string) + sizeof(MemberType) + sizeof(Member)), offset);
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) names.push_back(cursor_.ReadString());
  std::vector<MemberType> types = typed ? ReadMemberTypes(count) : std::vector<MemberType>(count);
  std::string library = system ? std::string() : ReadLibraryReference();
  auto layout = MakeObject(std::move(name), std::move(library));
  for (std::size_t i = 0; i < count; ++i) layout->Add(std::move(names[i]), std::move(types[i]), Value());
  return layout;
}

std::vector<MemberType> Reader::ReadMemberTypes(std::size_t count) {
  std::vector<BinaryType> binaryTypes;
  binaryTypes.reserve(count);
  // The stream holds all type codes first and then the extra details in the same order. For an
  // int32, a string and a class member: three codes, then the primitive code, nothing for the
  // string, then the class name and library id.
  for (std::size_t i = 0; i < count; ++i) binaryTypes.push_back(ReadBinaryType());
  std::vector<MemberType> types;
  types.reserve(count);
  for (BinaryType binaryType : binaryTypes) types.push_back(ReadTypeInfo(binaryType));
  return types;
}

MemberType Reader::ReadTypeInfo(BinaryType type) {
  switch (type) {
    case BinaryType::Primitive: return MemberType::Of(ReadPrimitiveType());
    case BinaryType::String: return MemberType::String();
    case BinaryType::Object: return MemberType::Object();
    case BinaryType::SystemClass: return MemberType::SystemClass(cursor_.ReadString());
    case BinaryType::Class: {
      // Read in its own statement, since the order in which call arguments are evaluated isn't
      // fixed and the name comes first in the stream.
      std::string className = cursor_.ReadString();
      return MemberType::Class(std::move(className), ReadLibraryReference());
    }
    case BinaryType::ObjectArray: return MemberType::ObjectArray();
    case BinaryType::StringArray: return MemberType::StringArray();
    case BinaryType::PrimitiveArray: return MemberType::PrimitiveArray(ReadPrimitiveType());
  }
  cursor_.Fail("unknown binary type " + std::to_string(static_cast<int>(type)));
}

BinaryType Reader::ReadBinaryType() {
  const std::size_t offset = cursor_.offset();
  const std::uint8_t code = cursor_.ReadByte();
  if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
    throw FormatError("unknown binary type " + std::to_string(code), offset);
  }
  return static_cast<BinaryType>(code);
}

PrimitiveType Reader::ReadPrimitiveType() {
  const std::size_t offset = cursor_.offset();
  const std::uint8_t code = cursor_.ReadByte();
  if (!IsValidPrimitiveType(code)) {
    throw FormatError("invalid primitive type " + std::to_string(code), offset);
  }
  return static_cast<PrimitiveType>(code);
}

Value Reader::Instantiate(std::int32_t id, const ClassObject& layout, std::size_t offset,
                          std::size_t depth) {
  budget_.ChargeInstance(layout, offset);
  // Copying the layout gives this object its own members and types, so filling them leaves the
  // shared layout untouched.
  auto object = std::make_shared<ClassObject>(layout);
  // Registered before its members are read, so entries follow the order of the records and a
  // nested object can't take the same id.
  objects_.Add(id, Value(object), offset);
  for (Member& member : object->members()) ReadMemberValue(member, depth);
  return Value(std::move(object));
}

void Reader::ReadMemberValue(Member& member, std::size_t depth) {
  // Primitive members are stored bare, without a record type in front.
  if (member.type.binaryType == BinaryType::Primitive) {
    member.value = Value(cursor_.ReadPrimitive(member.type.primitive));
  } else {
    ReadSlotRecord(std::span<Value>(&member.value, 1), member.type, depth);
  }
}

Value Reader::ReadStringRecord(std::size_t offset) {
  const std::int32_t id = cursor_.ReadInt32();
  std::string text = cursor_.ReadString();
  budget_.Charge(sizeof(std::string) + text.size(), offset);
  Value value = Value::String(std::move(text));
  objects_.Add(id, value, offset);
  return value;
}

Value Reader::ReadSingleArray(RecordType type, std::size_t offset, std::size_t depth) {
  const std::int32_t id = cursor_.ReadInt32();
  const std::size_t length = ReadLength("array length");
  // Only a primitive array carries an element type code; for the other two the record type says it
  // all.
  MemberType elementType = type == RecordType::ArraySinglePrimitive ? MemberType::Of(ReadPrimitiveType())
                           : type == RecordType::ArraySingleString  ? MemberType::String()
                                                                    : MemberType::Object();
  return ReadArray(id, std::move(elementType), length, offset, depth);
}

Value Reader::ReadBinaryArray(std::size_t offset, std::size_t depth) {
  const std::int32_t id = cursor_.ReadInt32();
  const std::size_t shapeOffset = cursor_.offset();
  const std::uint8_t shape = cursor_.ReadByte();
  // Neither shape has lower bounds in the stream, so the rank and a single length are all that
  // stands between it and the element type.
  if (shape != static_cast<std::uint8_t>(BinaryArrayType::Single) &&
      shape != static_cast<std::uint8_t>(BinaryArrayType::Jagged)) {
    throw FormatError("array shape " + std::to_string(shape) + " is not supported: only single-dimensional "
                      "arrays with a lower bound of 0 are", shapeOffset);
  }
  const std::size_t rankOffset = cursor_.offset();
  const std::int32_t rank = cursor_.ReadInt32();
  if (rank != 1) throw FormatError("arrays of rank " + std::to_string(rank) + " are not supported", rankOffset);
  const std::size_t length = ReadLength("array length");
  MemberType elementType = ReadTypeInfo(ReadBinaryType());
  return ReadArray(id, std::move(elementType), length, offset, depth);
}

Value Reader::ReadArray(std::int32_t id, MemberType elementType, std::size_t length, std::size_t offset,
                        std::size_t depth) {
  const bool primitive = elementType.binaryType == BinaryType::Primitive;
  // A double array of 1000 with 4000 bytes left is refused, as 500 would fit at most. Arrays of
  // records get no such check because a short null run can fill many slots; the budget limits
  // those.
  if (primitive) RequireBytes(length, MinimumSize(elementType.primitive), offset);
  budget_.ChargeArray(elementType, length, offset);
  // The array is allocated at full length and not resized while it is read, because references
  // keep the addresses of its slots.
  auto array = MakeArray(std::move(elementType), std::vector<Value>(length));
  objects_.Add(id, Value(array), offset);
  if (primitive) {
    ReadPrimitiveElements(*array);
  } else {
    ReadRecordElements(*array, depth);
  }
  return Value(std::move(array));
}

void Reader::ReadPrimitiveElements(ArrayObject& array) {
  for (Value& element : array.elements) element = Value(cursor_.ReadPrimitive(array.elementType.primitive));
}

void Reader::ReadRecordElements(ArrayObject& array, std::size_t depth) {
  const std::span<Value> slots(array.elements);
  for (std::size_t filled = 0; filled < slots.size();) {
    // Five slots may be filled by an object, a run of three nulls and a reference: 1 + 3 + 1.
    // ReadSlotRecord returns at least 1, so the loop moves on.
    filled += ReadSlotRecord(slots.subspan(filled), array.elementType, depth);
  }
}

// Fills the first slot from one record and returns how many slots that record covers. slots must
// not be empty, and since nulls are returned without a type check, type must not be a primitive.
std::size_t Reader::ReadSlotRecord(std::span<Value> slots, const MemberType& type, std::size_t depth) {
  std::size_t offset = cursor_.offset();
  RecordType record = ReadRecordType();
  // A library record may come just before the first record that needs it, even here.
  while (record == RecordType::BinaryLibrary) {
    ReadLibrary(offset);
    offset = cursor_.offset();
    record = ReadRecordType();
  }
  Value& slot = slots.front();
  switch (record) {
    case RecordType::ObjectNull: return 1;
    case RecordType::ObjectNullMultiple256: return NullRun(cursor_.ReadByte(), slots.size(), offset);
    case RecordType::ObjectNullMultiple: return NullRun(cursor_.ReadInt32(), slots.size(), offset);
    case RecordType::MemberReference:
      // The slot stays null until ResolveReferences, which also does the type check skipped here;
      // type is kept by address and must stay in place.
      objects_.AddReference(cursor_.ReadInt32(), slot, type, offset);
      return 1;
    case RecordType::MemberPrimitiveTyped: slot = Value(cursor_.ReadPrimitive(ReadPrimitiveType())); break;
    default: slot = ReadObjectRecord(record, offset, depth + 1); break;
  }
  if (!type.Accepts(slot)) {
    throw FormatError("a slot typed " + type.Describe() + " cannot hold " + slot.Describe(), offset);
  }
  return 1;
}

std::size_t Reader::NullRun(std::int64_t count, std::size_t slotsLeft, std::size_t offset) {
  // A run of 0 would stall ReadRecordElements. Testing for less than 1 first means the cast to
  // unsigned sees only positive counts.
  if (count < 1 || static_cast<std::uint64_t>(count) > slotsLeft) {
    throw FormatError("a run of " + std::to_string(count) + " nulls does not fit the " +
                          std::to_string(slotsLeft) + " slots left",
                      offset);
  }
  return static_cast<std::size_t>(count);
}

std::size_t Reader::ReadLength(std::string_view what) {
  const std::size_t offset = cursor_.offset();
  const std::int32_t length = cursor_.ReadInt32();
  if (length < 0) throw FormatError("negative " + std::string(what) + " " + std::to_string(length), offset);
  return static_cast<std::size_t>(length);
}

void Reader::RequireBytes(std::size_t count, std::size_t bytesEach, std::size_t offset) const {
  // Dividing avoids an overflow in count * bytesEach and rounds down: with 11 bytes left, 3
  // entries of 4 are refused because 11 / 4 is 2.
  if (count > cursor_.remaining() / bytesEach) {
    throw FormatError(std::to_string(count) + " entries of at least " + std::to_string(bytesEach) +
                          " bytes each do not fit the " + std::to_string(cursor_.remaining()) +
                          " bytes left",
                      offset);
  }
}

}  // namespace grombolt::nrbf

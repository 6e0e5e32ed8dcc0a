/*
 * Serializes a value graph into records by working through a queue of nodes, starting with the
 * root. Writing a node appends its record and schedules the instances and arrays it refers to,
 * until the queue is empty and the end record follows. Objects, strings and libraries draw their
 * ids from one counter. Library records go straight to the same output, so they must be written
 * before the record that needs them is begun. The tables of ids, libraries and layouts are not
 * reset, so one Writer serves one graph.
 */
#include "backends/nrbf/Writer.h"

#include <algorithm>
#include <limits>

#include "backends/nrbf/RecordType.h"

namespace grombolt::nrbf {

namespace {

void WriteRecordType(ByteSink& out, RecordType type) { out.WriteByte(static_cast<std::uint8_t>(type)); }

// Member order counts, since values are later written by position without names. The four-iterator
// std::equal also returns false when the member counts differ. Class names are not compared
// because the caller has already looked up by name.
bool SameLayout(const ClassObject& a, const ClassObject& b) {
  return a.library() == b.library() &&
         std::equal(a.members().begin(), a.members().end(), b.members().begin(), b.members().end(),
                    [](const Member& x, const Member& y) { return x.name == y.name && x.type == y.type; });
}

// Arrays of arrays are written as jagged arrays.
bool IsArrayType(const MemberType& type) {
  // The suffix test catches arrays whose elements are themselves class arrays: an element type
  // with className "Item[]" is jagged, "Item" is not.
  return type.binaryType == BinaryType::ObjectArray || type.binaryType == BinaryType::StringArray ||
         type.binaryType == BinaryType::PrimitiveArray || type.className.ends_with("[]");
}

}  // namespace

std::vector<std::uint8_t> Writer::WriteGraph(const Value& root) {
  // Only these kinds have an identity to key an id on; null and primitives have none.
  if (!root.IsObject() && !root.IsArray() && !root.IsString()) {
    throw WriteError("the root must be a class instance, an array or a string, not " + root.Describe());
  }
  // Schedule assigns the root's id before the header is written, because the header contains it.
  // As the first id drawn, it is 1.
  WriteHeader(Schedule(root));
  while (!queue_.empty()) {
    // The pair is copied out before the pop, as WriteNode may append to the queue while it still
    // uses the node.
    const auto [node, id] = queue_.front();
    queue_.pop_front();
    WriteNode(node, id);
  }
  WriteRecordType(out_, RecordType::MessageEnd);
  return std::move(out_).Take();
}

void Writer::WriteHeader(std::int32_t rootId) {
  WriteRecordType(out_, RecordType::SerializedStreamHeader);
  out_.WriteInt32(rootId);
  out_.WriteInt32(-1);  // the header id: a plain graph has no method call header
  out_.WriteInt32(kMajorVersion);
  out_.WriteInt32(kMinorVersion);
}

std::int32_t Writer::NewId() {
  // Tested before the increment, because overflowing a signed integer is undefined.
  if (lastId_ == std::numeric_limits<std::int32_t>::max()) throw WriteError("the graph has too many objects");
  return ++lastId_;
}

const std::int32_t* Writer::KnownId(const Value& node) const {
  const auto found = ids_.find(node.Identity());
  return found == ids_.end() ? nullptr : &found->second;
}

std::int32_t Writer::Schedule(const Value& node) {
  if (const std::int32_t* id = KnownId(node)) return *id;
  const std::int32_t id = NewId();
  // The id is recorded before the node is written, which ends cycles: an instance that refers to
  // itself finds its id here and is not queued again.
  ids_.emplace(node.Identity(), id);
  queue_.emplace_back(node, id);
  return id;
}

void Writer::WriteNode(const Value& node, std::int32_t id) {
  // A string gets into the queue only as the root; elsewhere WriteSlotRecord writes it in place.
  if (node.IsString()) {
    WriteString(node, id);
  } else if (node.IsObject()) {
    WriteClass(node.AsObject(), id);
  } else {
    WriteArray(node.AsArray(), id);
  }
}

void Writer::WriteClass(const ClassObject& object, std::int32_t id) {
  // Called for its side effect: a library not yet seen gets its record now, ahead of the class
  // record.
  if (!object.IsSystemClass()) LibraryId(object.library());
  if (const std::int32_t* metadataId = WrittenMetadata(object)) {
    WriteRecordType(out_, RecordType::ClassWithId);
    out_.WriteInt32(id);
    out_.WriteInt32(*metadataId);
  } else {
    WriteClassMetadata(object, id);
  }
  for (const Member& member : object.members()) WriteMember(object, member);
}

const std::int32_t* Writer::WrittenMetadata(const ClassObject& object) const {
  const auto found = classes_.find(object.name());
  if (found == classes_.end()) return nullptr;
  // One name can have several layouts, differing in library or members, so each one written under
  // it is tried.
  for (const WrittenClass& written : found->second) {
    if (SameLayout(*written.layout, object)) return &written.id;
  }
  return nullptr;
}

void Writer::WriteClassMetadata(const ClassObject& object, std::int32_t id) {
  // Member types may name further libraries, and those records cannot go inside the class record
  // begun below.
  for (const Member& member : object.members()) DeclareLibrary(member.type);
  WriteRecordType(out_, object.IsSystemClass() ? RecordType::SystemClassWithMembersAndTypes
                                               : RecordType::ClassWithMembersAndTypes);
  out_.WriteInt32(id);
  out_.WriteString(object.name());
  out_.WriteCount(object.members().size());
  for (const Member& member : object.members()) out_.WriteString(member.name);
  // The type bytes of all members come first, then the extra type details in the same order. For
  // an int and a string member that is two type bytes, then one primitive code, as the string adds
  // nothing.
  for (const Member& member : object.members()) out_.WriteByte(static_cast<std::uint8_t>(member.type.binaryType));
  for (const Member& member : object.members()) WriteTypeInfo(member.type);
  if (!object.IsSystemClass()) out_.WriteInt32(LibraryId(object.library()));
  // This instance's id now stands for the layout in later ClassWithId records. The stored pointer
  // refers into the caller's graph, which must stay alive and unchanged while writing.
  classes_[object.name()].push_back({id, &object});
}

void Writer::WriteTypeInfo(const MemberType& type) {
  switch (type.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: out_.WriteByte(static_cast<std::uint8_t>(type.primitive)); break;
    case BinaryType::SystemClass: out_.WriteString(type.className); break;
    case BinaryType::Class:
      out_.WriteString(type.className);
      // The library is declared by now, so this only looks up its id.
      out_.WriteInt32(LibraryId(type.library));
      break;
    case BinaryType::String:
    case BinaryType::Object:
    case BinaryType::ObjectArray:
    case BinaryType::StringArray: break;
  }
}

void Writer::WriteMember(const ClassObject& object, const Member& member) {
  if (!member.type.Accepts(member.value)) {
    throw WriteError(object.name() + "." + member.name + ": typed " + member.type.Describe() +
                     ", cannot hold " + member.value.Describe());
  }
  if (member.type.binaryType == BinaryType::Primitive) {
    // Written bare, without a record type, because the class metadata already gives the
    // primitive's type.
    out_.WritePrimitive(member.value.AsPrimitive());
  } else {
    WriteSlotRecord(member.value);
  }
}

void Writer::WriteArray(const ArrayObject& array, std::int32_t id) {
  // Every element is checked before the array's first byte is written, so the error can name the
  // offending index.
  for (std::size_t i = 0; i < array.elements.size(); ++i) {
    if (!array.elementType.Accepts(array.elements[i])) {
      throw WriteError("element " + std::to_string(i) + " of an array of " + array.elementType.Describe() +
                       " cannot be " + array.elements[i].Describe());
    }
  }
  WriteArrayHeader(array, id);
  if (array.elementType.binaryType == BinaryType::Primitive) {
    for (const Value& element : array.elements) out_.WritePrimitive(element.AsPrimitive());
  } else {
    WriteRecordElements(array);
  }
}

// Arrays of primitives, strings and objects have records of their own; every other element type
// takes the general array record.
void Writer::WriteArrayHeader(const ArrayObject& array, std::int32_t id) {
  const MemberType& type = array.elementType;
  switch (type.binaryType) {
    case BinaryType::Primitive: WriteRecordType(out_, RecordType::ArraySinglePrimitive); break;
    case BinaryType::String: WriteRecordType(out_, RecordType::ArraySingleString); break;
    case BinaryType::Object: WriteRecordType(out_, RecordType::ArraySingleObject); break;
    default:
      DeclareLibrary(type);
      WriteRecordType(out_, RecordType::BinaryArray);
      out_.WriteInt32(id);
      out_.WriteByte(static_cast<std::uint8_t>(IsArrayType(type) ? BinaryArrayType::Jagged : BinaryArrayType::Single));
      // A jagged array also has a single dimension here; its inner arrays are elements with
      // records of their own.
      out_.WriteInt32(1);
      out_.WriteCount(array.elements.size());
      out_.WriteByte(static_cast<std::uint8_t>(type.binaryType));
      WriteTypeInfo(type);
      // Returns early because this record has its id and length in other places than the three
      // short forms, which share the lines below.
      return;
  }
  out_.WriteInt32(id);
  out_.WriteCount(array.elements.size());
  if (type.binaryType == BinaryType::Primitive) out_.WriteByte(static_cast<std::uint8_t>(type.primitive));
}

// Nulls are counted and written only when a value or the end follows. For a, null, null, b, null
// the output is a, a run of 2, b, and a single ObjectNull.
void Writer::WriteRecordElements(const ArrayObject& array) {
  std::size_t nulls = 0;
  for (const Value& element : array.elements) {
    if (element.IsNull()) {
      ++nulls;
      continue;
    }
    WriteNullRun(nulls);
    nulls = 0;
    WriteSlotRecord(element);
  }
  WriteNullRun(nulls);
}

void Writer::WriteNullRun(std::size_t count) {
  if (count == 0) return;
  if (count == 1) {
    WriteRecordType(out_, RecordType::ObjectNull);
  } else if (count < 256) {
    WriteRecordType(out_, RecordType::ObjectNullMultiple256);
    out_.WriteByte(static_cast<std::uint8_t>(count));
  } else {
    WriteRecordType(out_, RecordType::ObjectNullMultiple);
    out_.WriteCount(count);
  }
}

void Writer::WriteSlotRecord(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Null: WriteRecordType(out_, RecordType::ObjectNull); return;
    case Value::Kind::PrimitiveValue:
      // The slot's declared type does not fix the primitive's type here, so its code goes before
      // the value.
      WriteRecordType(out_, RecordType::MemberPrimitiveTyped);
      out_.WriteByte(static_cast<std::uint8_t>(TypeOf(value.AsPrimitive())));
      out_.WritePrimitive(value.AsPrimitive());
      return;
    case Value::Kind::String:
      // The first meeting writes the string in place and records its id; later meetings of the
      // same node fall through to a reference.
      if (KnownId(value) == nullptr) {
        const std::int32_t id = NewId();
        ids_.emplace(value.Identity(), id);
        WriteString(value, id);
        return;
      }
      break;
    case Value::Kind::Object:
    case Value::Kind::Array: break;
  }
  WriteRecordType(out_, RecordType::MemberReference);
  // Schedule queues an instance or array on first meeting and otherwise returns the known id. It
  // writes nothing itself, so the reference record stays whole.
  out_.WriteInt32(Schedule(value));
}

void Writer::WriteString(const Value& text, std::int32_t id) {
  WriteRecordType(out_, RecordType::BinaryObjectString);
  out_.WriteInt32(id);
  out_.WriteString(text.AsString());
}

// Returns the library's id, writing its record on first use. Callers in the middle of a record
// must have declared the library beforehand.
std::int32_t Writer::LibraryId(const std::string& library) {
  if (library.empty()) throw WriteError("a class outside the runtime's own needs a library name");
  if (const auto found = libraries_.find(library); found != libraries_.end()) return found->second;
  const std::int32_t id = NewId();
  libraries_.emplace(library, id);
  WriteRecordType(out_, RecordType::BinaryLibrary);
  out_.WriteInt32(id);
  out_.WriteString(library);
  return id;
}

void Writer::DeclareLibrary(const MemberType& type) {
  if (type.binaryType == BinaryType::Class) LibraryId(type.library);
}

}  // namespace grombolt::nrbf

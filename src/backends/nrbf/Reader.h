#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backends/nrbf/ByteCursor.h"
#include "backends/nrbf/MemoryBudget.h"
#include "backends/nrbf/ObjectTable.h"
#include "backends/nrbf/RecordType.h"
#include "platform/nrbf.h"

namespace grombolt::nrbf {

// Reads one stream into a value graph. Records are read in order; objects nested inline are read
// recursively up to the depth limit, references are linked once the message end is reached.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, const ReadLimits& limits);

  // Throws FormatError.
  Value ReadGraph();

 private:
  Value ReadStream();
  std::int32_t ReadHeader();
  void ReadRecords();
  void ExpectEnd() const;
  RecordType ReadRecordType();
  void ReadLibrary(std::size_t offset);
  std::string ReadLibraryReference();

  Value ReadObjectRecord(RecordType type, std::size_t offset, std::size_t depth);
  Value ReadClassWithId(std::size_t offset, std::size_t depth);
  Value ReadClassRecord(RecordType type, std::size_t offset, std::size_t depth);
  std::shared_ptr<const ClassObject> ReadLayout(bool system, bool typed, std::size_t offset);
  std::vector<MemberType> ReadMemberTypes(std::size_t count);
  MemberType ReadTypeInfo(BinaryType type);
  BinaryType ReadBinaryType();
  PrimitiveType ReadPrimitiveType();
  Value Instantiate(std::int32_t id, const ClassObject& layout, std::size_t offset, std::size_t depth);
  void ReadMemberValue(Member& member, std::size_t depth);
  Value ReadStringRecord(std::size_t offset);

  Value ReadSingleArray(RecordType type, std::size_t offset, std::size_t depth);
  Value ReadBinaryArray(std::size_t offset, std::size_t depth);
  Value ReadArray(std::int32_t id, MemberType elementType, std::size_t length, std::size_t offset,
                  std::size_t depth);
  void ReadPrimitiveElements(ArrayObject& array);
  void ReadRecordElements(ArrayObject& array, std::size_t depth);

  // Reads the record that fills the first of `slots`, or several of them for a run of nulls;
  // returns how many it filled.
  std::size_t ReadSlotRecord(std::span<Value> slots, const MemberType& type, std::size_t depth);
  static std::size_t NullRun(std::int64_t count, std::size_t slotsLeft, std::size_t offset);
  std::size_t ReadLength(std::string_view what);
  void RequireBytes(std::size_t count, std::size_t bytesEach, std::size_t offset) const;

  ByteCursor cursor_;
  ReadLimits limits_;
  MemoryBudget budget_;
  ObjectTable objects_;
  std::unordered_map<std::int32_t, std::string> libraries_;
  std::unordered_map<std::int32_t, std::shared_ptr<const ClassObject>> layouts_;
};

}  // namespace grombolt::nrbf

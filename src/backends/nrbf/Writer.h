#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backends/nrbf/ByteSink.h"
#include "platform/nrbf.h"

namespace grombolt::nrbf {

// Writes a graph the way the runtime's own serializer lays it out, so that its readers take our
// files as their own: objects get ids in the order they are first met, each class instance and
// array is written after the record that first refers to it (breadth first, from a queue), strings
// are written where they are first met, a library record comes just before the first record that
// names the library, and an instance whose class metadata was already written refers to it.
class Writer {
 public:
  std::vector<std::uint8_t> WriteGraph(const Value& root);

 private:
  struct WrittenClass {
    std::int32_t id;
    const ClassObject* layout;
  };

  void WriteHeader(std::int32_t rootId);
  std::int32_t NewId();
  const std::int32_t* KnownId(const Value& node) const;
  std::int32_t Schedule(const Value& node);
  void WriteNode(const Value& node, std::int32_t id);

  void WriteClass(const ClassObject& object, std::int32_t id);
  const std::int32_t* WrittenMetadata(const ClassObject& object) const;
  void WriteClassMetadata(const ClassObject& object, std::int32_t id);
  void WriteTypeInfo(const MemberType& type);
  void WriteMember(const ClassObject& object, const Member& member);

  void WriteArray(const ArrayObject& array, std::int32_t id);
  void WriteArrayHeader(const ArrayObject& array, std::int32_t id);
  void WriteRecordElements(const ArrayObject& array);
  void WriteNullRun(std::size_t count);

  void WriteSlotRecord(const Value& value);
  void WriteString(const Value& text, std::int32_t id);
  std::int32_t LibraryId(const std::string& library);
  void DeclareLibrary(const MemberType& type);

  ByteSink out_;
  std::int32_t lastId_ = 0;
  std::unordered_map<const void*, std::int32_t> ids_;
  std::unordered_map<std::string, std::int32_t> libraries_;
  std::unordered_map<std::string, std::vector<WrittenClass>> classes_;
  std::deque<std::pair<Value, std::int32_t>> queue_;
};

}  // namespace grombolt::nrbf

#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/nrbf.h"

namespace grombolt::nrbf {

// The objects of one stream by id, and the references to them that wait until every record has
// been read: a reference may name an object that comes later in the stream.
class ObjectTable {
 public:
  struct Entry {
    std::int32_t id;
    Value value;
    std::size_t offset;  // of the object's record
  };

  void Add(std::int32_t id, const Value& value, std::size_t offset);
  // `slot` must stay where it is until ResolveReferences.
  void AddReference(std::int32_t id, Value& slot, const MemberType& slotType, std::size_t offset);
  void ResolveReferences();
  const Value& Root(std::int32_t id, std::size_t offset) const;
  // Empties every object and array, so that nodes linked into a cycle by a rejected stream are
  // freed with the table.
  void BreakLinks();

  const std::vector<Entry>& entries() const { return entries_; }

 private:
  struct PendingReference {
    std::int32_t id;
    Value* slot;
    const MemberType* slotType;
    std::size_t offset;
  };

  const Entry* Find(std::int32_t id) const;

  std::vector<Entry> entries_;
  std::unordered_map<std::int32_t, std::size_t> indexById_;
  std::vector<PendingReference> pending_;
};

}  // namespace grombolt::nrbf

/*
 * Registers objects by id as they are read and fills in the references between them afterwards.
 * Add and AddReference run while the records are read, ResolveReferences once they all are, and
 * Root then finds the graph's start. Entries stay in the order they were added, and indexById_
 * holds positions, which survive the vector's growth where pointers would not.
 */
#include "backends/nrbf/ObjectTable.h"

#include <string>

#include "backends/nrbf/FormatError.h"

namespace grombolt::nrbf {

void ObjectTable::Add(std::int32_t id, const Value& value, std::size_t offset) {
  // try_emplace leaves an existing id alone, so found then leads to the first object for the
  // message.
  const auto [found, added] = indexById_.try_emplace(id, entries_.size());
  if (!added) {
    throw FormatError("object id " + std::to_string(id) + " is used twice (first at byte " +
                          std::to_string(entries_[found->second].offset) + ")",
                      offset);
  }
  entries_.push_back({id, value, offset});
}

void ObjectTable::AddReference(std::int32_t id, Value& slot, const MemberType& slotType,
                               std::size_t offset) {
  pending_.push_back({id, &slot, &slotType, offset});
}

void ObjectTable::ResolveReferences() {
  for (const PendingReference& reference : pending_) {
    const Entry* target = Find(reference.id);
    if (target == nullptr) {
      throw FormatError("reference to object " + std::to_string(reference.id) + ", which the stream lacks",
                        reference.offset);
    }
    // The type test was put off until now because the target could still be unread when the
    // reference was.
    if (!reference.slotType->Accepts(target->value)) {
      throw FormatError("a slot typed " + reference.slotType->Describe() + " cannot refer to object " +
                            std::to_string(reference.id) + " (" + target->value.Describe() + ")",
                        reference.offset);
    }
    *reference.slot = target->value;
  }
  pending_.clear();
}

const Value& ObjectTable::Root(std::int32_t id, std::size_t offset) const {
  const Entry* root = Find(id);
  if (root == nullptr) {
    throw FormatError("the root object " + std::to_string(id) + " is not in the stream", offset);
  }
  return root->value;
}

void ObjectTable::BreakLinks() {
  // Pending slots point into the members and elements cleared below, so they go first.
  pending_.clear();
  for (Entry& entry : entries_) {
    if (entry.value.IsObject()) entry.value.AsObject().members().clear();
    if (entry.value.IsArray()) entry.value.AsArray().elements.clear();
  }
}

const ObjectTable::Entry* ObjectTable::Find(std::int32_t id) const {
  const auto found = indexById_.find(id);
  return found == indexById_.end() ? nullptr : &entries_[found->second];
}

}  // namespace grombolt::nrbf

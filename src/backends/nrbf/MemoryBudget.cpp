/*
 * Counts down one allowance as the reader builds its graph and throws a FormatError once a charge
 * exceeds what is left. Charges are never given back, and sizes are estimates from sizeof and
 * string lengths.
 */
#include "backends/nrbf/MemoryBudget.h"

#include <string>

#include "backends/nrbf/FormatError.h"

namespace grombolt::nrbf {

void MemoryBudget::Charge(std::size_t bytes, std::size_t offset) {
  if (bytes > left_) ThrowExhausted(offset);
  left_ -= bytes;
}

void MemoryBudget::ChargeInstance(const ClassObject& layout, std::size_t offset) {
  Charge(SizeOf(layout), offset);
}

void MemoryBudget::ChargeArray(const MemberType& elementType, std::size_t length, std::size_t offset) {
  // Dividing keeps length * sizeof(Value) from overflowing: if a Value took 16 bytes and 100 were
  // left, a length of 7 would fail here.
  if (length > left_ / sizeof(Value)) ThrowExhausted(offset);
  Charge(sizeof(ArrayObject) + SizeOf(elementType) + length * sizeof(Value), offset);
}

std::size_t MemoryBudget::SizeOf(const MemberType& type) {
  return sizeof(MemberType) + type.className.size() + type.library.size();
}

std::size_t MemoryBudget::SizeOf(const ClassObject& object) {
  std::size_t size = sizeof(ClassObject) + object.name().size() + object.library().size();
  for (const Member& member : object.members()) {
    size += sizeof(Member) + member.name.size() + SizeOf(member.type);
  }
  return size;
}

void MemoryBudget::ThrowExhausted(std::size_t offset) const {
  throw FormatError("the graph would need more than " + std::to_string(limit_) + " bytes of memory",
                    offset);
}

}  // namespace grombolt::nrbf

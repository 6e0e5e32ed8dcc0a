#pragma once

#include <cstddef>

#include "platform/nrbf.h"

namespace grombolt::nrbf {

// Keeps the reader's allocations within a fixed bound. A few bytes of input can stand for much
// more memory (a run of nulls, an instance that copies shared class metadata), so every node is
// charged before it is built.
class MemoryBudget {
 public:
  explicit MemoryBudget(std::size_t limit) : left_(limit), limit_(limit) {}

  void Charge(std::size_t bytes, std::size_t offset);
  void ChargeInstance(const ClassObject& layout, std::size_t offset);
  void ChargeArray(const MemberType& elementType, std::size_t length, std::size_t offset);

  static std::size_t SizeOf(const MemberType& type);
  static std::size_t SizeOf(const ClassObject& object);

 private:
  [[noreturn]] void ThrowExhausted(std::size_t offset) const;

  std::size_t left_;
  std::size_t limit_;
};

}  // namespace grombolt::nrbf

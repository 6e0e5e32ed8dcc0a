/*
 * Hands out slot handles, reusing the most recently freed slot before the table grows. Release
 * raises the slot's generation, so older handles to it stop matching.
 */
#include "engine/HandleTable.h"

namespace grombolt {

std::vector<std::uint32_t>& HandleTable::generations() {
  static std::vector<std::uint32_t> table;
  return table;
}

std::vector<std::uint32_t>& HandleTable::freeSlots() {
  static std::vector<std::uint32_t> slots;
  return slots;
}

Handle HandleTable::Acquire() {
  auto& table = generations();
  auto& free = freeSlots();
  if (free.empty()) {
    table.push_back(1);
    return {static_cast<std::uint32_t>(table.size() - 1), 1};
  }
  std::uint32_t index = free.back();
  free.pop_back();
  return {index, table[index]};
}

void HandleTable::Release(Handle handle) {
  // A second release of the same handle ends here; otherwise the slot would be listed as free
  // twice and go to two owners.
  if (!IsAlive(handle)) return;
  auto& generation = generations()[handle.index];
  // Skip 0 on wrap-around, so an empty Ref never matches a recycled slot.
  generation = generation + 1 == 0 ? 1 : generation + 1;
  freeSlots().push_back(handle.index);
}

}  // namespace grombolt

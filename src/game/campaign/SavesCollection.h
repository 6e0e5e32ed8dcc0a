#pragma once

#include <cstdint>

namespace grombolt {

// What the player owns: co-op wins, double-health boosts and resurrections ("kvd.ps").
// A new player starts with two boosts and one resurrection.
class SavesCollection {
 public:
  std::int32_t CountWins = 0;
  std::int32_t CountDH = 2;
  std::int32_t CountRes = 1;

  bool operator==(const SavesCollection&) const = default;
};

}  // namespace grombolt

#pragma once

#include <cstdint>

namespace grombolt {

// A set of the 32 physics layers, one bit each.
struct LayerMask {
  std::uint32_t bits = 0;

  static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask Of(int layer) { return {1u << layer}; }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace grombolt

/*
 * Draws floats, integers and weighted choices from one 64-bit engine, with Value feeding the float
 * Range and the integer Range feeding WeightedIndex.
 */
#include "engine/Random.h"

#include <numeric>

namespace grombolt {

float Random::Value() {
  // 24 random bits over 2^24 - 1 reaches both 0 and 1 exactly.
  constexpr std::uint64_t kSteps = (1u << 24) - 1;
  return static_cast<float>(static_cast<double>(engine_() >> 40) / static_cast<double>(kSteps));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened to 64 bits first, as the distance between two ints can exceed an int.
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  // Rejection keeps every integer equally likely.
  std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t draw;
  do {
    draw = engine_();
  } while (draw >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

int Random::WeightedIndex(std::span<const int> weights) {
  long long total = std::accumulate(weights.begin(), weights.end(), 0LL);
  if (total <= 0 || total > INT32_MAX) return -1;
  int r = Range(0, static_cast<int>(total));
  long long running = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    // For weights {2, 0, 3}, r runs from 0 to 4: 0 and 1 give index 0, 2 to 4 give index 2.
    running += weights[i];
    if (running > r) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace grombolt

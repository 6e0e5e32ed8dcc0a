#pragma once

#include <cstdint>
#include <random>
#include <span>

namespace grombolt {

// The game's one source of chance. Floats include both ends of their range; integers exclude the
// upper end. The same seed gives the same sequence on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  // Uniform in [0, 1].
  float Value();
  // Uniform in [min, max]; the bounds may come in either order.
  float Range(float min, float max);
  // Uniform in [min, max); min when the range is empty.
  int Range(int min, int maxExclusive);
  // The first index whose running sum of weights exceeds a uniform integer in [0, total);
  // -1 when there is nothing to choose (no weights, or a total that is not positive).
  int WeightedIndex(std::span<const int> weights);

 private:
  std::mt19937_64 engine_;
};

}  // namespace grombolt

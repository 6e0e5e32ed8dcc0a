#pragma once

#include <string>
#include <vector>

namespace soundsynth {

struct Sound {
  std::string name;
  std::vector<float> samples;
};

// The game's sound effects and music loops, made from oscillators, noise and envelopes. Every
// sound is a pure function of its recipe: noise comes from a fixed-seed generator of our own, so
// each build writes the same samples.
class Synth {
 public:
  static std::vector<Sound> All();
};

}  // namespace soundsynth

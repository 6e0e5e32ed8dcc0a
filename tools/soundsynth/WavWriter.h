#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace soundsynth {

// Writes mono 16-bit PCM WAV files, byte for byte the same for the same samples.
class WavWriter {
 public:
  static constexpr int kSampleRate = 22050;

  // Samples are clipped to [-1, 1]. Throws std::runtime_error when the file cannot be written.
  static void Write(const std::filesystem::path& file, const std::vector<float>& samples);
};

}  // namespace soundsynth

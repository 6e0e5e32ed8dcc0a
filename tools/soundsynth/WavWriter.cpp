/*
 * Builds the whole WAV image in memory, a 44-byte header followed by the samples, then writes it
 * to disk in one go. Numbers are split into bytes by shifting, so the result does not depend on
 * the machine's byte order.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

namespace soundsynth {
namespace {

constexpr std::uint16_t kBitsPerSample = 16;
constexpr std::uint16_t kChannels = 1;

void PutLittleEndian(std::vector<char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::vector<char> Header(std::uint32_t dataBytes) {
  std::vector<char> out;
  const std::uint32_t blockAlign = kChannels * kBitsPerSample / 8;
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36, so 200 data bytes give 236.
  PutLittleEndian(out, 36 + dataBytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLittleEndian(out, 16, 4);
  PutLittleEndian(out, 1, 2);  // PCM
  PutLittleEndian(out, kChannels, 2);
  PutLittleEndian(out, WavWriter::kSampleRate, 4);
  PutLittleEndian(out, WavWriter::kSampleRate * blockAlign, 4);
  PutLittleEndian(out, blockAlign, 2);
  PutLittleEndian(out, kBitsPerSample, 2);
  PutTag(out, "data");
  PutLittleEndian(out, dataBytes, 4);
  return out;
}

}  // namespace

void WavWriter::Write(const std::filesystem::path& file, const std::vector<float>& samples) {
  std::vector<char> bytes = Header(static_cast<std::uint32_t>(samples.size() * 2));
  for (float sample : samples) {
    // Clamping comes before scaling so the result fits 16 bits: 1.5 becomes 32767 and -1 becomes
    // -32767.
    auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    PutLittleEndian(bytes, static_cast<std::uint16_t>(value), 2);
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // One check covers both a failed open and a failed write, since writing to an unopened stream
  // leaves it failed.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace soundsynth

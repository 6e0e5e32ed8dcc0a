/*
 * Finds the WAV file for a sound's name and works out its length from the headers alone, without
 * reading the samples. The length is what lets Audio time a sound that has no channel.
 */
#include "media/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "engine/ContentError.h"
#include "engine/ContentPath.h"
#include "media/audio/SoundFolders.h"

namespace grombolt {
namespace {

// Starts at the highest byte and shifts it up: the bytes 44 AC in hexadecimal give AC44, which is
// 44100. A count above 4 would not fit the result.
std::uint32_t LittleEndian(const std::array<unsigned char, 16>& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// Seconds of sound in a PCM WAV file: walks its chunks for the format and the data size.
double WavLength(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<char, 12> riff{};
  if (!in.read(riff.data(), 12) || std::string(riff.data(), 4) != "RIFF" || std::string(riff.data() + 8, 4) != "WAVE") {
    throw FieldError("the sound file " + file.string() + " is not a WAV file");
  }
  std::uint32_t bytesPerSecond = 0;
  std::array<char, 8> header{};
  while (in.read(header.data(), 8)) {
    std::array<unsigned char, 16> size{};
    for (std::size_t i = 0; i < 4; ++i) size[i] = static_cast<unsigned char>(header[4 + i]);
    std::uint32_t chunkBytes = LittleEndian(size, 0, 4);
    std::string tag(header.data(), 4);
    // The size check also keeps the subtraction in the seek below from wrapping around, as the
    // sizes are unsigned.
    if (tag == "fmt " && chunkBytes >= 16) {
      std::array<unsigned char, 16> format{};
      in.read(reinterpret_cast<char*>(format.data()), 16);
      if (LittleEndian(format, 0, 2) != 1) throw FieldError("the sound file " + file.string() + " is not PCM");
      bytesPerSecond = LittleEndian(format, 8, 4);
      // Skips the rest of a longer format chunk. Chunks are padded to an even length, so a size of
      // 5 takes up 6 bytes.
      in.seekg(chunkBytes - 16 + (chunkBytes & 1), std::ios::cur);
    } else if (tag == "data" && bytesPerSecond > 0) {
      return static_cast<double>(chunkBytes) / bytesPerSecond;
    } else {
      in.seekg(chunkBytes + (chunkBytes & 1), std::ios::cur);
    }
  }
  throw FieldError("the sound file " + file.string() + " has no format or no sound data");
}

}  // namespace

AudioClip AudioClip::Named(const World& world, const std::string& name) {
  static const std::vector<std::filesystem::path> kNone;
  const SoundFolders* folders = SoundFolders::Find(world);
  std::string searched;
  for (const auto& folder : folders ? folders->folders() : kNone) {
    std::filesystem::path file = ContentPath::Inside(folder, name + ".wav");
    // The first folder with the file decides: if that file is broken, WavLength throws and later
    // folders are not tried.
    if (std::filesystem::is_regular_file(file)) {
      AudioClip clip;
      clip.name_ = name;
      // Measured before the path is moved into the clip on the next line.
      clip.length_ = WavLength(file);
      clip.file_ = std::move(file);
      return clip;
    }
    searched += (searched.empty() ? "" : ", ") + folder.string();
  }
  throw FieldError("no sound file \"" + name + ".wav\" in " + (searched.empty() ? "any sound folder" : searched));
}

}  // namespace grombolt

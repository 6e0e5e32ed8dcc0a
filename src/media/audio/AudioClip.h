#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace grombolt {

class World;

// A sound by name: the WAV file "<name>.wav" in the first sound folder that has it (the sounds made
// at build time, then content/sounds/). The file is checked when the clip is named, so content that
// names a missing or broken clip fails at load time.
class AudioClip {
 public:
  AudioClip() = default;

  // Looks in the world's sound folders. Throws FieldError naming the file when no folder has a
  // readable 16-bit PCM WAV of that name, or when the name leads out of the folder.
  static AudioClip Named(const World& world, const std::string& name);

  explicit operator bool() const { return !file_.empty(); }
  bool operator==(const AudioClip& other) const { return file_ == other.file_; }
  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }
  // Seconds of sound in the file.
  double length() const { return length_; }

 private:
  std::string name_;
  std::filesystem::path file_;
  double length_ = 0;
};

}  // namespace grombolt

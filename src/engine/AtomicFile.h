#pragma once

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string_view>

namespace grombolt {

class FileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes whole files so that a crash at any moment leaves either the old file or the new one:
// the bytes go to a temporary file beside the target, are flushed to disk, then renamed over it.
class AtomicFile {
 public:
  static void Write(const std::filesystem::path& path, std::span<const std::byte> bytes);
  static void Write(const std::filesystem::path& path, std::string_view text);
  // Removes the temporary files that writes of `path` left behind when their process ended before
  // the rename. Those of processes still running (this one included) may be writes under way and stay.
  static void RemoveInterruptedWrites(const std::filesystem::path& path);
  // Moves a damaged file to "<name>.damaged" beside it, or to "<name>.damaged.1", ".2", … when
  // earlier copies are there, so that every one is kept for a look while the game goes on with a
  // fresh file. Returns the name it was kept under; throws FileWriteError when it cannot be moved.
  static std::filesystem::path KeepDamagedAside(const std::filesystem::path& path);
};

}  // namespace grombolt

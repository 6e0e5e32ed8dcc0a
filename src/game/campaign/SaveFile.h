#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace grombolt {

// A save file on disk: read whole, written whole and atomically, set aside when damaged.
// A world without a data folder (tests, tools) has no save paths: its saves stay in memory.
class SaveFile {
 public:
  enum class WhenDamaged { KeepAside, LeaveInPlace };

  // `folder`/`name`, or an empty path when there is no data folder.
  static std::filesystem::path PathIn(const std::filesystem::path& folder, const std::string& name);
  static bool Exists(const std::filesystem::path& path);
  // The file's bytes, or nothing when there is no such file. Throws SaveFormatError naming the
  // file when it exists but cannot be read.
  static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path);
  // Hands the file's bytes to `parse`, which throws SaveFormatError when they are not its record.
  // False when the file is missing, unreadable or damaged; the last two are logged, and a damaged
  // file kept aside if asked.
  static bool Read(const std::filesystem::path& path, const std::function<void(std::span<const std::uint8_t>)>& parse,
                   WhenDamaged whenDamaged);
  // A crash during the write leaves the old file or the new one. Returns false, after logging
  // why, when the file cannot be written.
  static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

 private:
  // Moves the file to "<name>.damaged" beside it, replacing an earlier one, so that support can
  // look at it while the game goes on with a fresh file.
  static void KeepDamagedAside(const std::filesystem::path& path);
};

}  // namespace grombolt

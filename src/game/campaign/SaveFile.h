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
  enum class Outcome { Missing, Read, Damaged };

  // `folder`/`name`, or an empty path when there is no data folder.
  static std::filesystem::path PathIn(const std::filesystem::path& folder, const std::string& name);
  static bool Exists(const std::filesystem::path& path);
  // The file's bytes, or nothing when there is no such file. Throws SaveFormatError saying why
  // when it exists but cannot be read; the caller names the file.
  static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path);
  // Removes what interrupted writes of the file left behind, then hands the file's bytes to
  // `parse`, which throws SaveFormatError when they are not its record. A file that cannot be read
  // or parsed is logged and kept aside, so the game goes on without it and nothing is lost.
  static Outcome Read(const std::filesystem::path& path, const std::function<void(std::span<const std::uint8_t>)>& parse);
  // A crash during the write leaves the old file or the new one. Returns false, after logging
  // why, when the file cannot be written.
  static bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

 private:
  // Keeps the file aside under a name of its own (AtomicFile::KeepDamagedAside). The name it was
  // kept under, or nothing after logging why it could not be moved.
  static std::optional<std::filesystem::path> KeepDamagedAside(const std::filesystem::path& path);
};

}  // namespace grombolt

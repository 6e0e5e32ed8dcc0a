#include "game/campaign/SaveFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "game/campaign/SaveFileFormat.h"
#include "platform/engine.h"

namespace grombolt {

std::filesystem::path SaveFile::PathIn(const std::filesystem::path& folder, const std::string& name) {
  return folder.empty() ? std::filesystem::path() : folder / name;
}

bool SaveFile::Exists(const std::filesystem::path& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(path, error);
}

std::optional<std::vector<std::uint8_t>> SaveFile::ReadBytes(const std::filesystem::path& path) {
  if (!Exists(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SaveFormatError(path.string() + ": cannot be opened");
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw SaveFormatError(path.string() + ": cannot be read");
  return bytes;
}

bool SaveFile::Read(const std::filesystem::path& path, const std::function<void(std::span<const std::uint8_t>)>& parse,
                    WhenDamaged whenDamaged) {
  try {
    const auto bytes = ReadBytes(path);
    if (!bytes) return false;
    parse(*bytes);
    return true;
  } catch (const SaveFormatError& error) {
    const bool keepAside = whenDamaged == WhenDamaged::KeepAside;
    Log::Error(path.string() + " is damaged (" + error.what() + "); " +
               (keepAside ? "kept aside as " + path.filename().string() + ".damaged, going on without it"
                          : "going on with what is in memory until the next save replaces it"));
    if (keepAside) KeepDamagedAside(path);
    return false;
  }
}

bool SaveFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  if (path.empty()) return true;
  try {
    AtomicFile::Write(path, std::as_bytes(bytes));
    return true;
  } catch (const FileWriteError& error) {
    Log::Error(std::string("Cannot save ") + path.string() + ": " + error.what());
    return false;
  }
}

void SaveFile::KeepDamagedAside(const std::filesystem::path& path) {
  std::filesystem::path aside = path;
  aside += ".damaged";
  std::error_code error;
  std::filesystem::rename(path, aside, error);
  if (error) Log::Error("Cannot keep " + path.string() + " aside as " + aside.filename().string() + ": " + error.message());
}

}  // namespace grombolt

/*
 * Moves whole save files between disk and memory and turns failures into an Outcome or a bool.
 * Read clears leftovers, fetches the bytes and runs the caller's parser; a SaveFormatError from
 * fetching or parsing sends the file aside. An empty path means there is no data folder: reading
 * reports Missing and writing succeeds without doing anything.
 */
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
  // With the error code overload a failed check does not throw; it counts as no file.
  return !path.empty() && std::filesystem::exists(path, error);
}

std::optional<std::vector<std::uint8_t>> SaveFile::ReadBytes(const std::filesystem::path& path) {
  if (!Exists(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  // A file that exists but will not open must not look like a missing one: the throw makes Read
  // report Damaged.
  if (!in) throw SaveFormatError("cannot be opened");
  try {
    // A read error (a folder in the file's place, a failing disk) comes out of the stream buffer.
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.bad()) return bytes;
  } catch (const std::ios_base::failure& error) {
    // Converted because SaveFormatError is the one type Read catches.
    throw SaveFormatError("cannot be read (" + error.code().message() + ")");
  }
  throw SaveFormatError("cannot be read");
}

SaveFile::Outcome SaveFile::Read(const std::filesystem::path& path,
                                 const std::function<void(std::span<const std::uint8_t>)>& parse) {
  if (path.empty()) return Outcome::Missing;
  AtomicFile::RemoveInterruptedWrites(path);
  try {
    const auto bytes = ReadBytes(path);
    if (!bytes) return Outcome::Missing;
    // Runs inside the try, so a record the parser rejects is handled like an unreadable file.
    // Exceptions of other types pass through to the caller.
    parse(*bytes);
    return Outcome::Read;
  } catch (const SaveFormatError& error) {
    const auto aside = KeepDamagedAside(path);
    Log::Error(path.string() + " is damaged (" + error.what() + "); " +
               (aside ? "kept aside as " + aside->filename().string() + ", going on without it"
                      : std::string("going on without it")));
    return Outcome::Damaged;
  }
}

bool SaveFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  // Having nowhere to save is not a failure, so callers see success.
  if (path.empty()) return true;
  try {
    AtomicFile::Write(path, std::as_bytes(bytes));
    return true;
  } catch (const FileWriteError& error) {
    Log::Error(std::string("Cannot save ") + path.string() + ": " + error.what());
    return false;
  }
}

std::optional<std::filesystem::path> SaveFile::KeepDamagedAside(const std::filesystem::path& path) {
  try {
    // Called from Read's catch block, so a failed move is caught here and does not replace the
    // Damaged outcome with an exception.
    return AtomicFile::KeepDamagedAside(path);
  } catch (const FileWriteError& error) {
    Log::Error(error.what());
    return std::nullopt;
  }
}

}  // namespace grombolt

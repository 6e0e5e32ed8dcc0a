#include "game/campaign/SaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "game/campaign/SaveFileFormat.h"
#include "platform/engine.h"

namespace grombolt {
namespace {

// Closes the descriptor on every way out of the read.
class OpenFile {
 public:
  explicit OpenFile(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

[[noreturn]] void FailWithErrno(const char* what) { throw SaveFormatError(std::string(what) + " (" + std::strerror(errno) + ")"); }

}  // namespace

std::filesystem::path SaveFile::PathIn(const std::filesystem::path& folder, const std::string& name) {
  return folder.empty() ? std::filesystem::path() : folder / name;
}

bool SaveFile::Exists(const std::filesystem::path& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(path, error);
}

std::optional<std::vector<std::uint8_t>> SaveFile::ReadBytes(const std::filesystem::path& path) {
  if (!Exists(path)) return std::nullopt;
  const OpenFile file(path);
  if (file.fd() < 0) FailWithErrno("cannot be opened");
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(file.fd(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FailWithErrno("cannot be read");
    if (n == 0) return bytes;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
}

SaveFile::Outcome SaveFile::Read(const std::filesystem::path& path,
                                 const std::function<void(std::span<const std::uint8_t>)>& parse) {
  if (path.empty()) return Outcome::Missing;
  AtomicFile::RemoveInterruptedWrites(path);
  try {
    const auto bytes = ReadBytes(path);
    if (!bytes) return Outcome::Missing;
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
  const std::filesystem::path aside = FreeDamagedName(path);
  std::error_code error;
  std::filesystem::rename(path, aside, error);
  if (!error) return aside;
  Log::Error("Cannot keep " + path.string() + " aside as " + aside.filename().string() + ": " + error.message());
  return std::nullopt;
}

std::filesystem::path SaveFile::FreeDamagedName(const std::filesystem::path& path) {
  std::filesystem::path candidate = path;
  candidate += ".damaged";
  std::error_code error;
  // A dangling link is a name taken all the same: renaming over it would lose it.
  for (int number = 1; std::filesystem::exists(std::filesystem::symlink_status(candidate, error)); ++number) {
    candidate = path;
    candidate += ".damaged." + std::to_string(number);
  }
  return candidate;
}

}  // namespace grombolt

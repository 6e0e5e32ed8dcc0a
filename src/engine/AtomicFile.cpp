/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target. The
 * temporary's name carries the writing process's id, which RemoveInterruptedWrites later reads
 * back to tell leftovers from writes that may still be under way. Failures of the write itself are
 * thrown as FileWriteError after the temporary is removed, while failures in tidying up or in
 * syncing the folder are passed over.
 */
#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

namespace grombolt {
namespace {

// Reads errno, so it must be called before another system call can change it.
std::string Describe(const std::filesystem::path& path, const char* step) {
  return "Could not save " + path.string() + " (" + step + "): " + std::strerror(errno);
}

constexpr std::string_view kTemporaryMark = ".tmp.";

// Unique per process and call, so concurrent writers never share a temporary file:
// "<name>.tmp.<process>.<count>".
std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temporary = path;
  temporary += std::string(kTemporaryMark) + std::to_string(::getpid()) + "." + std::to_string(counter++);
  return temporary;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process that made `name` if it is one of `target`'s temporary files.
std::optional<pid_t> WriterOf(std::string_view name, std::string_view target) {
  if (!name.starts_with(target)) return std::nullopt;
  name.remove_prefix(target.size());
  if (!name.starts_with(kTemporaryMark)) return std::nullopt;
  name.remove_prefix(kTemporaryMark.size());
  // For "save.json.tmp.412.7" only "412.7" is left here: the dot at 3 parts process 412 from count
  // 7, and both must be all digits.
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos || !AllDigits(name.substr(0, dot)) || !AllDigits(name.substr(dot + 1))) return std::nullopt;
  pid_t writer = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dot, writer);
  // Digits too large for a process id are refused, so they cannot be mistaken for some other
  // process.
  if (error != std::errc() || end != name.data() + dot) return std::nullopt;
  return writer;
}

// Signal 0 delivers nothing and only checks that the process exists. An error other than ESRCH,
// such as lacking permission, still means that it does, so its file stays.
bool IsRunning(pid_t process) { return process == ::getpid() || ::kill(process, 0) == 0 || errno != ESRCH; }

void WriteAll(int fd, std::span<const std::byte> bytes, const std::filesystem::path& path) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    // A call may take only part of the bytes: if 4 of 10 are written, the next call offers the
    // other 6. One interrupted before writing anything is simply repeated.
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw FileWriteError(Describe(path, "write"));
    written += static_cast<std::size_t>(n);
  }
}

// Makes the rename itself durable; a folder that cannot be opened or synced is not worth failing for.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void AtomicFile::Write(const std::filesystem::path& path, std::span<const std::byte> bytes) {
  // The same folder is normally on the same file system, which rename needs to replace the target
  // in one step.
  std::filesystem::path temporary = TemporaryBeside(path);
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw FileWriteError(Describe(path, "create"));
  try {
    WriteAll(fd, bytes, path);
    // The content must reach the disk before the rename; otherwise a crash could leave the new
    // name on a file whose bytes were never stored.
    if (::fsync(fd) != 0) throw FileWriteError(Describe(path, "flush"));
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  ::close(fd);
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    // The message is built before unlink, which could overwrite errno.
    std::string message = Describe(path, "rename");
    ::unlink(temporary.c_str());
    throw FileWriteError(message);
  }
  SyncFolder(path.parent_path());
}

void AtomicFile::RemoveInterruptedWrites(const std::filesystem::path& path) {
  const std::string target = path.filename().string();
  std::error_code error;
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  // A folder that cannot be listed only means nothing is tidied this time.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::optional<pid_t> writer = WriterOf(entry->path().filename().string(), target);
    std::error_code ignored;
    // A leftover that cannot be removed is passed over, and the rest are still looked at.
    if (writer && !IsRunning(*writer)) std::filesystem::remove(entry->path(), ignored);
  }
}

std::filesystem::path AtomicFile::KeepDamagedAside(const std::filesystem::path& path) {
  std::filesystem::path aside = path;
  aside += ".damaged";
  std::error_code error;
  // A dangling link is a name taken all the same: renaming over it would lose it.
  for (int number = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++number) {
    aside = path;
    aside += ".damaged." + std::to_string(number);
  }
  std::filesystem::rename(path, aside, error);
  if (error) throw FileWriteError("Cannot keep " + path.string() + " aside as " + aside.filename().string() + ": " + error.message());
  return aside;
}

void AtomicFile::Write(const std::filesystem::path& path, std::string_view text) {
  // The bytes are written as they are, with no terminator added.
  Write(path, std::as_bytes(std::span(text.data(), text.size())));
}

}  // namespace grombolt

#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace grombolt {
namespace {

std::string Describe(const std::filesystem::path& path, const char* step) {
  return "Could not save " + path.string() + " (" + step + "): " + std::strerror(errno);
}

// Unique per process and call, so concurrent writers never share a temporary file.
std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temporary = path;
  temporary += ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
  return temporary;
}

void WriteAll(int fd, std::span<const std::byte> bytes, const std::filesystem::path& path) {
  std::size_t written = 0;
  while (written < bytes.size()) {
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
  std::filesystem::path temporary = TemporaryBeside(path);
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw FileWriteError(Describe(path, "create"));
  try {
    WriteAll(fd, bytes, path);
    if (::fsync(fd) != 0) throw FileWriteError(Describe(path, "flush"));
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  ::close(fd);
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    std::string message = Describe(path, "rename");
    ::unlink(temporary.c_str());
    throw FileWriteError(message);
  }
  SyncFolder(path.parent_path());
}

void AtomicFile::Write(const std::filesystem::path& path, std::string_view text) {
  Write(path, std::as_bytes(std::span(text.data(), text.size())));
}

}  // namespace grombolt

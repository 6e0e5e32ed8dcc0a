#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

namespace grombolt {

// Writes files on one background worker, so that the main thread never waits on storage. Writes
// never overlap; a write asked for while another is under way replaces any still waiting for the
// same file, so each file ends with the bytes asked for last.
class SaveWriter {
 public:
  // Lives until the process ends, like its worker, which never keeps the application alive.
  static SaveWriter& Shared();

  void Write(const std::filesystem::path& path, std::vector<std::uint8_t> bytes);
  // True while a write is waiting or under way.
  bool busy() const;
  // Blocks until every write asked for so far is done: for a clean quit and for tests.
  void WaitUntilIdle() const;

 private:
  SaveWriter() = default;
  [[noreturn]] void Run();
  void TakeNext(std::filesystem::path& path, std::vector<std::uint8_t>& bytes);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<std::filesystem::path, std::vector<std::uint8_t>> waiting_;
  bool writing_ = false;
  bool workerStarted_ = false;
};

}  // namespace grombolt

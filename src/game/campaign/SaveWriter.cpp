#include "game/campaign/SaveWriter.h"

#include <thread>

#include "game/campaign/SaveFile.h"

namespace grombolt {

SaveWriter& SaveWriter::Shared() {
  // Never destroyed: the worker may still be waiting on it while the process ends.
  static SaveWriter* shared = new SaveWriter;
  return *shared;
}

void SaveWriter::Write(const std::filesystem::path& path, std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  waiting_[path] = std::move(bytes);
  if (!workerStarted_) {
    workerStarted_ = true;
    std::thread([this] { Run(); }).detach();
  }
  changed_.notify_all();
}

bool SaveWriter::busy() const {
  std::lock_guard lock(mutex_);
  return writing_ || !waiting_.empty();
}

void SaveWriter::WaitUntilIdle() const {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !writing_ && waiting_.empty(); });
}

void SaveWriter::Run() {
  std::filesystem::path path;
  std::vector<std::uint8_t> bytes;
  for (;;) {
    TakeNext(path, bytes);
    SaveFile::Write(path, bytes);
  }
}

// Waits for the next file to write; marks the previous write done on the way.
void SaveWriter::TakeNext(std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  std::unique_lock lock(mutex_);
  writing_ = false;
  changed_.notify_all();
  changed_.wait(lock, [this] { return !waiting_.empty(); });
  auto next = waiting_.begin();
  path = next->first;
  bytes = std::move(next->second);
  waiting_.erase(next);
  writing_ = true;
}

}  // namespace grombolt

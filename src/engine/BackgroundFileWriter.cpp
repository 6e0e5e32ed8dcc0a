/*
 * Passes file writes from the main thread to a worker and their outcomes back. Write queues a job;
 * the worker takes it in TakeNext, writes it without holding the lock, and Report puts its
 * callbacks in the outbox and posts a call to run them. The queue and the outbox have separate
 * locks. RunFinished empties the outbox as it takes from it, so each callback runs once, whether a
 * posted call or Close gets there first.
 */
#include "engine/BackgroundFileWriter.h"

#include <exception>
#include <span>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace grombolt {

BackgroundFileWriter::BackgroundFileWriter(PostToMainThread post)
    : post_(std::move(post)), outbox_(std::make_shared<Outbox>()) {}

BackgroundFileWriter::~BackgroundFileWriter() { Close(); }

void BackgroundFileWriter::Write(std::filesystem::path path, std::vector<std::uint8_t> bytes, Done done) {
  std::unique_lock lock(mutex_);
  if (closed_) {
    // Unlocked first, so that the callback may use the writer again without deadlock.
    lock.unlock();
    Log::Error("Cannot save " + path.string() + ": the world's file writer has closed");
    if (done) done(false);
    return;
  }
  // Only the last waiting job can be replaced, which keeps the order: A, B, A stays three writes,
  // while A, B, B becomes two. Callbacks of merged writes are all kept and get the same result.
  if (!waiting_.empty() && waiting_.back().path == path) {
    waiting_.back().bytes = std::move(bytes);
  } else {
    waiting_.push_back({std::move(path), std::move(bytes), {}});
  }
  if (done) waiting_.back().done.push_back(std::move(done));
  if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  changed_.notify_all();
}

void BackgroundFileWriter::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !writing_ && waiting_.empty(); });
}

void BackgroundFileWriter::Close() {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    closing_ = true;
    changed_.notify_all();
  }
  // Joined without the lock, which the worker needs to empty the queue before it ends.
  if (worker_.joinable()) worker_.join();
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  RunFinished(*outbox_);
}

void BackgroundFileWriter::Run() {
  Job job;
  while (TakeNext(job)) {
    bool written = false;
    try {
      AtomicFile::Write(job.path, std::as_bytes(std::span(job.bytes)));
      written = true;
    } catch (const std::exception& error) {
      Log::Error("Cannot save " + job.path.string() + ": " + error.what());
    }
    Report(std::move(job.done), written);
  }
}

// Waits for the next write and marks the one before it done; false once closing with none left.
bool BackgroundFileWriter::TakeNext(Job& job) {
  std::unique_lock lock(mutex_);
  // Cleared only after Report, so WaitUntilIdle returns with the outcome already in the outbox.
  writing_ = false;
  changed_.notify_all();
  changed_.wait(lock, [this] { return closing_ || !waiting_.empty(); });
  if (waiting_.empty()) return false;
  job = std::move(waiting_.front());
  waiting_.pop_front();
  writing_ = true;
  return true;
}

void BackgroundFileWriter::Report(std::vector<Done> done, bool written) {
  if (done.empty()) return;
  {
    std::lock_guard lock(outbox_->mutex);
    outbox_->finished.push_back({std::move(done), written});
  }
  // Captures the shared outbox and not the writer, which may be gone by then.
  post_([outbox = outbox_] { RunFinished(*outbox); });
}

void BackgroundFileWriter::RunFinished(Outbox& outbox) {
  std::vector<Finished> finished;
  {
    std::lock_guard lock(outbox.mutex);
    finished.swap(outbox.finished);
  }
  for (Finished& write : finished) {
    for (Done& done : write.done) done(write.written);
  }
}

}  // namespace grombolt

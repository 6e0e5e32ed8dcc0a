#include "engine/MainThread.h"

namespace grombolt {

MainThread::MainThread() : queue_(std::make_shared<Queue>()) {}

void MainThread::Post(std::function<void()> call) const {
  std::lock_guard lock(queue_->mutex);
  if (!queue_->closed) queue_->calls.push_back(std::move(call));
}

std::vector<std::function<void()>> MainThread::TakeAll() const {
  std::vector<std::function<void()>> calls;
  std::lock_guard lock(queue_->mutex);
  calls.swap(queue_->calls);
  return calls;
}

std::size_t MainThread::Drain() const {
  auto calls = TakeAll();
  for (auto& call : calls) call();
  return calls.size();
}

void MainThread::Close() const {
  {
    std::lock_guard lock(queue_->mutex);
    queue_->closed = true;
  }
  // Dropped outside the lock: what the calls hold may post again as it goes.
  TakeAll();
}

}  // namespace grombolt

#include "engine/MainThread.h"

namespace grombolt {

std::mutex& MainThread::mutex() {
  static std::mutex m;
  return m;
}

std::vector<std::function<void()>>& MainThread::queue() {
  static std::vector<std::function<void()>> q;
  return q;
}

void MainThread::Post(std::function<void()> call) {
  std::lock_guard lock(mutex());
  queue().push_back(std::move(call));
}

std::size_t MainThread::Drain() {
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard lock(mutex());
    calls.swap(queue());
  }
  for (auto& call : calls) call();
  return calls.size();
}

}  // namespace grombolt

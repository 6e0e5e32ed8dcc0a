#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace grombolt {

// Where worker threads hand their results back to one world: posted calls run on its main thread,
// once a frame. Copies share the queue, so a worker keeps a copy of its world's; once that world
// is gone, whatever is posted is dropped instead of running in another world.
class MainThread {
 public:
  MainThread();

  // Safe from any thread, also after the world is gone.
  void Post(std::function<void()> call) const;
  // Runs what was posted before the call began; what those calls post waits for the next drain.
  std::size_t Drain() const;
  // For the world as it goes: drops what waits and all that is posted from now on.
  void Close() const;

 private:
  struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> calls;
    bool closed = false;
  };

  std::vector<std::function<void()>> TakeAll() const;

  std::shared_ptr<Queue> queue_;
};

}  // namespace grombolt

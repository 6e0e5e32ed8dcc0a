#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace grombolt {

// Where worker threads hand their results back: posted calls run on the main thread, once a frame.
class MainThread {
 public:
  // Safe from any thread.
  static void Post(std::function<void()> call);
  // Runs what was posted before the call began; what those calls post waits for the next drain.
  static std::size_t Drain();

 private:
  static std::mutex& mutex();
  static std::vector<std::function<void()>>& queue();
};

}  // namespace grombolt

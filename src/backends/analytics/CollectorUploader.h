#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "backends/analytics/EventQueue.h"

namespace grombolt {

// Sends the queued events to a collector in batches, on a worker of its own: each batch is a POST
// of a JSON array of events, and leaves the queue only once the collector has taken it (a 2xx
// answer). A batch that fails is tried again after a delay that doubles up to a minute.
class CollectorUploader {
 public:
  static constexpr std::size_t kBatchSize = 50;
  static constexpr std::chrono::seconds kFirstRetry{2};
  static constexpr std::chrono::seconds kLongestRetry{60};

  // Starts at once with what the queue holds from earlier runs.
  CollectorUploader(std::string url, EventQueue& queue);
  // Stops the worker, after the request under way if there is one; what is still queued waits on
  // disk for the next run.
  ~CollectorUploader() = default;
  CollectorUploader(const CollectorUploader&) = delete;
  CollectorUploader& operator=(const CollectorUploader&) = delete;

  // An event was queued.
  void Wake();

 private:
  void Run(std::stop_token stop);
  bool SendBatch();
  // Each false once the worker must stop.
  bool WaitForEvents(std::stop_token& stop);
  bool Pause(std::stop_token& stop, std::chrono::milliseconds delay);

  std::string url_;
  EventQueue& queue_;
  std::mutex mutex_;
  std::condition_variable_any woken_;
  bool pending_ = false;
  std::jthread worker_;
};

}  // namespace grombolt

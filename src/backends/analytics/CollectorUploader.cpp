/*
 * Drains the event queue on a worker thread that sleeps until Wake or a stop request. Run sends
 * batches until the queue is empty, pausing after each failure, and the mutex guards only the
 * pending flag.
 */
#include "backends/analytics/CollectorUploader.h"

#include <algorithm>

#include "backends/analytics/Http.h"
#include "engine/Log.h"

namespace grombolt {

// Events already queued set the flag, so the worker sends them without waiting for a Wake.
CollectorUploader::CollectorUploader(std::string url, EventQueue& queue)
    : url_(std::move(url)), queue_(queue), pending_(queue.size() > 0), worker_([this](std::stop_token stop) { Run(stop); }) {}

void CollectorUploader::Wake() {
  {
    std::lock_guard lock(mutex_);
    pending_ = true;
  }
  woken_.notify_all();
}

void CollectorUploader::Run(std::stop_token stop) {
  std::chrono::milliseconds retry = kFirstRetry;
  while (WaitForEvents(stop)) {
    while (queue_.size() > 0 && !stop.stop_requested()) {
      if (SendBatch()) {
        retry = kFirstRetry;
        continue;
      }
      if (!Pause(stop, retry)) return;
      // Repeated failures wait 2, 4, 8, 16, 32 and then 60 seconds; one success returns to 2.
      retry = std::min<std::chrono::milliseconds>(retry * 2, kLongestRetry);
    }
  }
}

bool CollectorUploader::SendBatch() {
  const std::vector<std::string> batch = queue_.Front(kBatchSize);
  std::string body = "[";
  // Each line is already JSON; a body longer than the opening bracket means a comma is due.
  for (const std::string& line : batch) body += (body.size() > 1 ? "," : "") + line;
  body += "]";
  const Http::Response response = Http::PostJson(url_, body);
  if (response.ok()) {
    queue_.PopFront(batch.size());
    return true;
  }
  Log::Warning("Analytics: the collector " + url_ + " did not take " + std::to_string(batch.size()) + " events (" +
               (response.status ? "HTTP " + std::to_string(response.status) : response.error) + "); they stay queued");
  return false;
}

bool CollectorUploader::WaitForEvents(std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  woken_.wait(lock, stop, [this] { return pending_; });
  // Cleared before the queue is drained, so a Wake during sending causes another pass.
  pending_ = false;
  return !stop.stop_requested();
}

bool CollectorUploader::Pause(std::stop_token& stop, std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  // The predicate stays false, so a Wake can't shorten the delay; only a stop request can.
  woken_.wait_for(lock, stop, delay, [] { return false; });
  return !stop.stop_requested();
}

}  // namespace grombolt

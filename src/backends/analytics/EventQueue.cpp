/*
 * Keeps the waiting lines in memory and mirrors them in a file. Push normally appends one line to
 * both; passing the bound, or removing lines with PopFront, rewrites the whole file through Store.
 * A consumer reads with Front and calls PopFront after delivery, so a crash between the two sends
 * those lines again rather than losing them. Append and Store take no lock themselves and rely on
 * the caller holding the mutex.
 */
#include "backends/analytics/EventQueue.h"

#include <algorithm>
#include <fstream>

#include "backends/analytics/EventLog.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace grombolt {

EventQueue::EventQueue(std::filesystem::path file, std::size_t mostLines)
    : file_(std::move(file)), mostLines_(std::max<std::size_t>(mostLines, 1)) {
  Load();
}

void EventQueue::Load() {
  std::ifstream in(file_, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    // A line cut off by a crash while it was appended is not an event.
    if (!line.empty() && line.back() == '}') lines_.push_back(line);
  }
  // Trims at the front, so the newest lines stay. The file keeps the surplus until the next Store.
  if (lines_.size() > mostLines_) lines_.erase(lines_.begin(), lines_.end() - static_cast<std::ptrdiff_t>(mostLines_));
}

void EventQueue::Push(const std::string& line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(line);
  if (lines_.size() <= mostLines_) {
    Append(line);
    return;
  }
  // With a bound of 10000, the 10001st line drops 1000 and leaves 9001, so the next 999 pushes are
  // plain appends instead of a rewrite each. A bound below 10 still drops one.
  const std::size_t dropped = std::max<std::size_t>(mostLines_ / 10, 1);
  lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(dropped));
  Log::Warning("Analytics: the collector's queue is full; its " + std::to_string(dropped) + " oldest events are dropped");
  Store();
}

std::vector<std::string> EventQueue::Front(std::size_t count) const {
  std::lock_guard lock(mutex_);
  const std::size_t taken = std::min(count, lines_.size());
  return {lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(taken)};
}

void EventQueue::PopFront(std::size_t count) {
  std::lock_guard lock(mutex_);
  lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(std::min(count, lines_.size())));
  Store();
}

std::size_t EventQueue::size() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

void EventQueue::Append(const std::string& line) {
  if (EventLog::AppendLine(file_, line) || failureReported_) return;
  Log::Error("Analytics: the collector's queue cannot be written to " + file_.string());
  failureReported_ = true;
}

void EventQueue::Store() {
  std::string text;
  for (const std::string& line : lines_) text += line + '\n';
  try {
    AtomicFile::Write(file_, text);
  } catch (const FileWriteError& e) {
    // The flag is shared with Append, so one report covers both ways of writing.
    if (!failureReported_) Log::Error(std::string("Analytics: ") + e.what());
    failureReported_ = true;
  }
}

}  // namespace grombolt

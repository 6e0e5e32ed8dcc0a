#include "engine/Scheduler.h"

#include <algorithm>

namespace grombolt {

void Scheduler::Schedule(const Component* owner, std::string name, double due, std::function<void()> call) {
  auto entry = queue_.emplace(due, Entry{owner, std::move(name), std::move(call), nextSequence_++});
  byOwner_.emplace(owner, entry);
}

void Scheduler::Forget(Queue::iterator entry) {
  auto [first, last] = byOwner_.equal_range(entry->second.owner);
  for (auto it = first; it != last; ++it) {
    if (it->second == entry) {
      byOwner_.erase(it);
      break;
    }
  }
  queue_.erase(entry);
}

void Scheduler::Cancel(const Component* owner, std::string_view name) {
  auto [first, last] = byOwner_.equal_range(owner);
  std::vector<Queue::iterator> doomed;
  for (auto it = first; it != last; ++it) {
    if (it->second->second.name == name) doomed.push_back(it->second);
  }
  for (auto entry : doomed) Forget(entry);
}

void Scheduler::CancelAllOf(const Component* owner) {
  auto [first, last] = byOwner_.equal_range(owner);
  for (auto it = first; it != last; ++it) queue_.erase(it->second);
  byOwner_.erase(owner);
}

bool Scheduler::IsScheduled(const Component* owner, std::string_view name) const {
  auto [first, last] = byOwner_.equal_range(owner);
  return std::any_of(first, last, [name](const auto& pair) { return pair.second->second.name == name; });
}

void Scheduler::RunDue(double now) {
  std::uint64_t limit = nextSequence_;
  while (!queue_.empty() && queue_.begin()->first <= now) {
    auto next = std::find_if(queue_.begin(), queue_.upper_bound(now),
                             [limit](const auto& pair) { return pair.second.sequence < limit; });
    if (next == queue_.upper_bound(now)) break;
    std::function<void()> call = std::move(next->second.call);
    Forget(next);
    call();
  }
}

}  // namespace grombolt

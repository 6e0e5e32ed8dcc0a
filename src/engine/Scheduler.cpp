/*
 * Keeps delayed calls in a map ordered by due time and then by scheduling sequence, beside an
 * index from each owner to the sequences and due times of its calls. Schedule adds to both and
 * Forget removes from both, so a key rebuilt from the index is found in the queue.
 */
#include "engine/Scheduler.h"

#include <vector>

namespace grombolt {

void Scheduler::Schedule(const Component* owner, std::string name, double due, std::function<void()> call) {
  std::uint64_t sequence = nextSequence_++;
  queue_.emplace(Key{due, sequence}, Entry{owner, std::move(name), std::move(call)});
  byOwner_[owner].emplace(sequence, due);
}

template <class Visit>
void Scheduler::ForEachOf(const Component* owner, Visit visit) const {
  auto found = byOwner_.find(owner);
  if (found == byOwner_.end()) return;
  for (const auto& [sequence, due] : found->second) {
    Key key{due, sequence};
    visit(key, queue_.at(key));
  }
}

void Scheduler::Forget(const Key& key) {
  auto entry = queue_.find(key);
  if (entry == queue_.end()) return;
  auto owned = byOwner_.find(entry->second.owner);
  owned->second.erase(key.second);
  if (owned->second.empty()) byOwner_.erase(owned);
  queue_.erase(entry);
}

void Scheduler::Cancel(const Component* owner, std::string_view name) {
  // Forget erases from the same index that ForEachOf is walking, so the keys are collected first
  // and removed afterwards.
  std::vector<Key> doomed;
  ForEachOf(owner, [&](const Key& key, const Entry& entry) {
    if (entry.name == name) doomed.push_back(key);
  });
  for (const Key& key : doomed) Forget(key);
}

void Scheduler::CancelAllOf(const Component* owner) {
  std::vector<Key> doomed;
  ForEachOf(owner, [&](const Key& key, const Entry&) { doomed.push_back(key); });
  for (const Key& key : doomed) Forget(key);
}

bool Scheduler::IsScheduled(const Component* owner, std::string_view name) const {
  bool found = false;
  ForEachOf(owner, [&](const Key&, const Entry& entry) { found = found || entry.name == name; });
  return found;
}

void Scheduler::RunDue(double now) {
  // With nextSequence_ at 5 on entry, a call scheduled during this run gets 5 or more and is
  // stepped over, even when already due.
  std::uint64_t limit = nextSequence_;
  auto next = queue_.begin();
  while (next != queue_.end() && next->first.first <= now) {
    if (next->first.second >= limit) {
      ++next;
      continue;
    }
    // The key is copied and the call moved out because Forget destroys the entry; forgetting it
    // first also lets the call schedule itself again under the same name.
    Key key = next->first;
    std::function<void()> call = std::move(next->second.call);
    Forget(key);
    call();
    // The call may have scheduled or cancelled anything: look again from the key we ran.
    next = queue_.upper_bound(key);
  }
}

}  // namespace grombolt

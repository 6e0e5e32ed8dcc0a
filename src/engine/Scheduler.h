#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace grombolt {

class Component;

// Calls scheduled by name after a delay in game time. Each belongs to a component (or to the
// engine, for a null owner) and is dropped when that component ends.
class Scheduler {
 public:
  void Schedule(const Component* owner, std::string name, double due, std::function<void()> call);
  void Cancel(const Component* owner, std::string_view name);
  void CancelAllOf(const Component* owner);
  bool IsScheduled(const Component* owner, std::string_view name) const;
  std::size_t count() const { return queue_.size(); }

  // Runs, in order of their due time, the calls due at `now`; calls scheduled while it runs wait
  // for the next run even when already due.
  void RunDue(double now);

 private:
  // Due time first, then the order of scheduling, so equal times run first come, first served.
  using Key = std::pair<double, std::uint64_t>;
  struct Entry {
    const Component* owner;
    std::string name;
    std::function<void()> call;
  };

  template <class Visit>
  void ForEachOf(const Component* owner, Visit visit) const;
  void Forget(const Key& key);

  std::map<Key, Entry> queue_;
  std::unordered_map<const Component*, std::unordered_map<std::uint64_t, double>> byOwner_;
  std::uint64_t nextSequence_ = 0;
};

}  // namespace grombolt

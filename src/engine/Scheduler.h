#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
  struct Entry {
    const Component* owner;
    std::string name;
    std::function<void()> call;
    std::uint64_t sequence;
  };
  using Queue = std::multimap<double, Entry>;

  void Forget(Queue::iterator entry);

  Queue queue_;
  std::unordered_multimap<const Component*, Queue::iterator> byOwner_;
  std::uint64_t nextSequence_ = 0;
};

}  // namespace grombolt

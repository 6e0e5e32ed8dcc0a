#pragma once

#include <cstdint>
#include <vector>

namespace grombolt {

// A generation-checked id: the slot it names is alive while the slot's generation still matches.
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 never names a live slot
  bool operator==(const Handle&) const = default;
};

// The slots behind every `Ref`. Main thread only, like everything the game touches.
class HandleTable {
 public:
  static Handle Acquire();
  static void Release(Handle handle);
  static bool IsAlive(Handle handle) {
    return handle.generation != 0 && handle.index < generations().size() &&
           generations()[handle.index] == handle.generation;
  }

 private:
  static std::vector<std::uint32_t>& generations();
  static std::vector<std::uint32_t>& freeSlots();
};

// Base of everything a `Ref` can point at: objects and components.
class Handled {
 public:
  Handled() : handle_(HandleTable::Acquire()) {}
  Handled(const Handled&) = delete;
  Handled& operator=(const Handled&) = delete;
  Handle handle() const { return handle_; }

 protected:
  ~Handled() { HandleTable::Release(handle_); }

 private:
  Handle handle_;
};

}  // namespace grombolt

#pragma once

#include <type_traits>

#include "engine/HandleTable.h"

namespace grombolt {

// A weak reference to an object or component: it reads empty once its target is gone.
// Keep one of these, never a raw pointer, across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: an empty reference reads naturally as nullptr
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(U* target) : target_(target), handle_(target ? HandleOf(target) : Handle{}) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : target_(other.get()), handle_(other.handle()) {}  // NOLINT
  // For interface types that are not themselves handled: `owner` decides when the target is gone.
  Ref(T* target, const Handled& owner) : target_(target), handle_(owner.handle()) {}

  T* get() const { return HandleTable::IsAlive(handle_) ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  Handle handle() const { return handle_; }
  void reset() { *this = Ref(); }

  // Two references are equal when they were made for the same target, even after it is gone.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return handle_ == other.handle();
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  template <class U>
  static Handle HandleOf(U* target) {
    static_assert(std::is_base_of_v<Handled, U>, "Ref<T>(T*) needs a handled type; pass the owner for interfaces");
    return static_cast<const Handled*>(target)->handle();
  }

  T* target_ = nullptr;
  Handle handle_;
};

}  // namespace grombolt

#pragma once

// Marking component methods as remotely callable (room.h's RemoteCallable), for the .cpp files
// that describe component kinds.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/room.h"

namespace grombolt::room {

// Runs a marked method on a component with the arguments of a call; false, and nothing run,
// when they do not fit its parameters.
using RemoteInvoker = std::function<bool(Component& receiver, const Arguments& arguments)>;
// Enters `name` as callable on the components of `kind`.
void AddRemoteMethod(const ComponentKind& kind, std::string name, RemoteInvoker invoke);
// Runs `method` on the first component of the view's object that marks it, with the call's
// arguments; false, after logging the call with `sender`, when none does or they do not fit. What a
// room service (a test's fake too) does with each call it delivers.
bool InvokeRemote(NetworkView& view, std::string_view method, const Arguments& arguments, std::string_view sender);

namespace detail {

// Reads one argument as a parameter of type P; false when the argument holds another type.
template <class P>
bool ReadArgument(const Argument& argument, P& out) {
  if constexpr (std::is_same_v<P, int>) {
    if (const auto* code = std::get_if<WeaponCode>(&argument)) {
      out = code->code;
      return true;
    }
  }
  if constexpr (std::is_enum_v<P>) {
    const auto* code = std::get_if<WeaponCode>(&argument);
    if (code) out = static_cast<P>(code->code);
    return code != nullptr;
  } else {
    const auto* value = std::get_if<P>(&argument);
    if (value) out = *value;
    return value != nullptr;
  }
}

template <class T, class... Params, std::size_t... I>
bool Invoke(T& receiver, void (T::*method)(Params...), const Arguments& arguments, std::index_sequence<I...>) {
  if (arguments.size() != sizeof...(Params)) return false;
  std::tuple<std::decay_t<Params>...> values;
  if (!(ReadArgument(arguments[I], std::get<I>(values)) && ...)) return false;
  (receiver.*method)(std::get<I>(values)...);
  return true;
}

}  // namespace detail

template <class T, class... Params>
void RemoteCallable(ComponentKind& kind, std::string name, void (T::*method)(Params...)) {
  static_assert(std::is_base_of_v<Component, T>, "remote calls go to component methods");
  static_assert(((std::is_same_v<std::decay_t<Params>, int> || std::is_same_v<std::decay_t<Params>, float> ||
                  std::is_same_v<std::decay_t<Params>, Vector2> || std::is_same_v<std::decay_t<Params>, Vector3> ||
                  std::is_same_v<std::decay_t<Params>, WeaponCode> || std::is_enum_v<std::decay_t<Params>>) &&
                 ...),
                "remote call arguments are int, float, Vector2, Vector3 or a weapon code");
  AddRemoteMethod(kind, std::move(name), [method](Component& receiver, const Arguments& arguments) {
    return detail::Invoke(static_cast<T&>(receiver), method, arguments, std::index_sequence_for<Params...>{});
  });
}

}  // namespace grombolt::room

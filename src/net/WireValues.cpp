/*
 * Converts call arguments and stream values between the game's types and the wire's, one value at
 * a time and in order. The two variants are separate types, so each direction visits the held
 * value and builds its counterpart; a type added to one needs a matching case in both directions.
 */
#include "net/WireValues.h"

#include <type_traits>

namespace grombolt::net {
namespace {

wire::Value ToWireValue(const room::Argument& argument) {
  return std::visit(
      [](const auto& a) -> wire::Value {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, Vector2>) {
          return wire::Vector2{a.x, a.y};
        } else if constexpr (std::is_same_v<A, Vector3>) {
          return ToWire(a);
        } else if constexpr (std::is_same_v<A, room::WeaponCode>) {
          return wire::WeaponCode{a.code};
        } else {
          // A type without a branch above, such as float, goes over unchanged, so it must convert
          // to wire::Value by itself.
          return a;
        }
      },
      argument);
}

room::Argument FromWireValue(const wire::Value& value) {
  return std::visit(
      [](const auto& v) -> room::Argument {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, wire::Vector2>) {
          return Vector2{v.x, v.y};
        } else if constexpr (std::is_same_v<V, wire::Vector3>) {
          return FromWire(v);
        } else if constexpr (std::is_same_v<V, wire::WeaponCode>) {
          return room::WeaponCode{v.code};
        } else {
          // The same rule on the way back: what has no branch must be a type that room::Argument
          // can hold directly.
          return v;
        }
      },
      value);
}

}  // namespace

wire::Values ToWire(const room::Arguments& arguments) {
  wire::Values values;
  values.reserve(arguments.size());
  for (const room::Argument& argument : arguments) values.push_back(ToWireValue(argument));
  return values;
}

room::Arguments FromWire(const wire::Values& values) {
  room::Arguments arguments;
  arguments.reserve(values.size());
  for (const wire::Value& value : values) arguments.push_back(FromWireValue(value));
  return arguments;
}

wire::Vector3 ToWire(Vector3 v) { return {v.x, v.y, v.z}; }
// These four fill the result by position, so the order of components must match the target's
// declaration.
wire::Quaternion ToWire(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 FromWire(wire::Vector3 v) { return {v.x, v.y, v.z}; }
Quaternion FromWire(wire::Quaternion q) { return {q.x, q.y, q.z, q.w}; }

}  // namespace grombolt::net

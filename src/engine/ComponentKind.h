#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <vector>

#include "engine/FieldCodec.h"

namespace grombolt {

// One field of a component kind's schema.
struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<void(Component&, const Json&, ReadContext&)> read;
  std::function<void(const Component&, Component&, const CloneMap&)> copy;
};

// A method that content (a button) may invoke by name, with its arguments as JSON. (Remote calls
// of the room service go through their own registration, room::RemoteCallable.)
struct MethodInfo {
  std::string name;
  std::size_t arity = 0;
  std::function<void(Component&, const Json& arguments)> invoke;
};

// What the engine knows of one component kind: its name, how to make one, its fields and its
// callable methods. Each kind describes itself once, in a static `Describe(ComponentKind&)`:
//   static void Describe(ComponentKind& kind) {
//     BaseTank::Describe(kind);                  // the base class's fields first
//     kind.Field("speed", &HeroTank::speed).Method("ClickFire", &HeroTank::ClickFire);
//   }
class ComponentKind {
 public:
  ComponentKind(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> factory);

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  std::unique_ptr<Component> Create() const;
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const FieldInfo* FindField(std::string_view name) const;
  const std::vector<MethodInfo>& methods() const { return methods_; }
  const MethodInfo* FindMethod(std::string_view name) const;
  void CopyFields(const Component& from, Component& to, const CloneMap& map) const;

  // `check` sees each value read from content and throws FieldError to refuse it; it may also take
  // the ReadContext, to look at what the world keeps.
  template <class Base, class Member, class Check = void (*)(const Member&)>
  ComponentKind& Field(std::string fieldName, Member Base::*member, Check check = [](const Member&) {}) {
    static_assert(std::is_base_of_v<Component, Base>, "fields belong to component classes");
    using Codec = FieldCodec<Member>;
    FieldInfo info{fieldName, std::string(Codec::TypeName()),
                   [member, check](Component& c, const Json& j, ReadContext& context) {
                     Member& value = static_cast<Base&>(c).*member;
                     Codec::Read(j, value, context);
                     if constexpr (std::is_invocable_v<Check, const Member&, ReadContext&>) {
                       check(value, context);
                     } else {
                       check(value);
                     }
                   },
                   [member](const Component& from, Component& to, const CloneMap& map) {
                     Codec::Copy(static_cast<const Base&>(from).*member, static_cast<Base&>(to).*member, map);
                   }};
    AddField(std::move(info));
    return *this;
  }

  template <class Base, class... Args>
  ComponentKind& Method(std::string methodName, void (Base::*method)(Args...)) {
    static_assert(std::is_base_of_v<Component, Base>, "methods belong to component classes");
    MethodInfo info{methodName, sizeof...(Args), [method](Component& c, const Json& arguments) {
                      auto values = DecodeArguments<std::decay_t<Args>...>(arguments);
                      std::apply([&](auto&&... v) { (static_cast<Base&>(c).*method)(v...); }, values);
                    }};
    AddMethod(std::move(info));
    return *this;
  }

 private:
  template <class... Values>
  static std::tuple<Values...> DecodeArguments(const Json& arguments) {
    std::tuple<Values...> values;
    DecodeEach(arguments, values, std::index_sequence_for<Values...>{});
    return values;
  }
  template <class Tuple, std::size_t... I>
  static void DecodeEach(const Json& arguments, Tuple& values, std::index_sequence<I...>) {
    CheckArgumentCount(arguments, sizeof...(I));
    auto& context = ArgumentContext();
    (FieldCodec<std::tuple_element_t<I, Tuple>>::Read(arguments[I], std::get<I>(values), context), ...);
  }
  static void CheckArgumentCount(const Json& arguments, std::size_t expected);
  static ReadContext& ArgumentContext();
  void AddField(FieldInfo info);
  void AddMethod(MethodInfo info);

  std::string name_;
  std::type_index type_;
  std::function<std::unique_ptr<Component>()> factory_;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
};

}  // namespace grombolt

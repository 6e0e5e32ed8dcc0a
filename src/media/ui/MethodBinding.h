#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/Ref.h"

namespace grombolt {

// A component's method named in content, called when a widget fires:
//   {"object": "Canvas/Menu", "component": "MainMenu", "method": "ClickPlay"}
class MethodBinding {
 public:
  MethodBinding() = default;
  MethodBinding(Ref<Component> target, std::string method) : target_(std::move(target)), method_(std::move(method)) {}

  // Calls the method with `argument` when it takes one, with nothing when it takes none. A missing
  // target is skipped; a failing call is logged and does not stop the caller.
  void Invoke(const Json& argument = nullptr) const;

  const Ref<Component>& target() const { return target_; }
  const std::string& method() const { return method_; }
  Ref<Component>& mutableTarget() { return target_; }
  void SetMethod(std::string method) { method_ = std::move(method); }

 private:
  Ref<Component> target_;
  std::string method_;
};

template <>
struct FieldCodec<MethodBinding> {
  static const char* TypeName() { return "method call"; }
  static void Read(const Json& j, MethodBinding& out, ReadContext& context);
  static void Copy(const MethodBinding& from, MethodBinding& to, const CloneMap& map);
};

}  // namespace grombolt

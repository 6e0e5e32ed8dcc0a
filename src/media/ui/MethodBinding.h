#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/math/Vector2.h"

namespace grombolt {

// A component's method named in content, called when a widget fires:
//   {"object": "Canvas/Menu", "component": "MainMenu", "method": "ClickPlay"}
class MethodBinding {
 public:
  MethodBinding() = default;
  MethodBinding(Ref<Component> target, std::string method) : target_(std::move(target)), method_(std::move(method)) {}

  // Calls the method with the argument when it takes one, with nothing when it takes none (a
  // method of one argument called without one gets null). A missing target is skipped; a failing
  // call is logged and does not stop the caller.
  void Invoke() const;
  void Invoke(bool argument) const;
  void Invoke(float argument) const;
  void Invoke(Vector2 argument) const;

  const Ref<Component>& target() const { return target_; }
  const std::string& method() const { return method_; }
  Ref<Component>& mutableTarget() { return target_; }
  void SetMethod(std::string method) { method_ = std::move(method); }

 private:
  Ref<Component> target_;
  std::string method_;
};

}  // namespace grombolt

#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/math/Vector2.h"

namespace grombolt {

// A component's method named in content, called when a widget fires:
//   {"object": "Canvas/Menu", "component": "MainMenu", "method": "ClickPlay"}
// A method of one argument may be given a fixed one, passed whenever the widget gives none:
//   {"object": "SelectWorld", "component": "SelectWorld", "method": "OpenLevel", "argument": 3}
class MethodBinding {
 public:
  MethodBinding() = default;
  MethodBinding(Ref<Component> target, std::string method) : target_(std::move(target)), method_(std::move(method)) {}

  // Calls the method with the argument when it takes one, with nothing when it takes none (a
  // method of one argument called without one gets the fixed argument, else null). A missing
  // target is skipped; a failing call is logged and does not stop the caller.
  void Invoke() const;
  void Invoke(bool argument) const;
  void Invoke(float argument) const;
  void Invoke(Vector2 argument) const;

  const Ref<Component>& target() const { return target_; }
  const std::string& method() const { return method_; }
  Ref<Component>& mutableTarget() { return target_; }
  void SetMethod(std::string method) { method_ = std::move(method); }
  // The fixed argument as JSON text; empty when there is none.
  const std::string& fixedArgument() const { return fixedArgument_; }
  void SetFixedArgument(std::string json) { fixedArgument_ = std::move(json); }

 private:
  Ref<Component> target_;
  std::string method_;
  std::string fixedArgument_;
};

}  // namespace grombolt

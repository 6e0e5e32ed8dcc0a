/*
 * Calls a component's method by name through its kind's method table, and reads and copies such
 * bindings as content fields. Each Invoke overload turns its argument into JSON and passes it to
 * Call, which matches it to the method's arity. Reading stores the name and fixed argument at once
 * but checks them later, when the target reference can be followed.
 */
#include "media/ui/MethodBinding.h"

#include "media/ui/UiFields.h"

#include "engine/ComponentKind.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace grombolt {

namespace {

void Call(const MethodBinding& binding, const Json& argument) {
  Component* component = binding.target().get();
  if (!component || !component->kind()) return;
  const MethodInfo* info = component->kind()->FindMethod(binding.method());
  if (!info) return;
  Json arguments = Json::array();
  // A method without parameters gets an empty list, so a widget that sends a value can still call
  // it.
  if (info->arity == 1) arguments.push_back(argument);
  try {
    info->invoke(*component, arguments);
  } catch (const std::exception& e) {
    Log::Error("The call of " + component->kind()->name() + "." + binding.method() + " on \"" +
               component->object().path() + "\" failed: " + e.what());
  }
}

}  // namespace

void MethodBinding::Invoke() const { Call(*this, fixedArgument_.empty() ? Json(nullptr) : Json::parse(fixedArgument_)); }
void MethodBinding::Invoke(bool argument) const { Call(*this, argument); }
void MethodBinding::Invoke(float argument) const { Call(*this, argument); }
// The pair is a single argument: Call wraps it once more, giving [[x, y]].
void MethodBinding::Invoke(Vector2 argument) const { Call(*this, Json::array({argument.x, argument.y})); }

void FieldCodec<MethodBinding>::Read(const Json& j, MethodBinding& out, ReadContext& context) {
  if (!j.is_object() || !j.contains("method") || !j.at("method").is_string()) {
    throw FieldError("expected {\"object\": path, \"component\": kind, \"method\": name}, got " + j.dump());
  }
  std::string method = j.at("method").get<std::string>();
  out.SetMethod(method);
  const bool fixed = j.contains("argument");
  // Kept as JSON text: 3 becomes "3", and even an empty string becomes two quotes, so empty text
  // can only mean no argument.
  out.SetFixedArgument(fixed ? j.at("argument").dump() : std::string());
  Json reference = j;
  // What remains once the binding's own keys are gone is a plain component reference for the Ref
  // codec.
  reference.erase("method");
  reference.erase("argument");
  FieldCodec<Ref<Component>>::Read(reference, out.mutableTarget(), context);
  // Checked once the reference is resolved, so a misspelt handler fails at load time.
  context.ResolveLater(ReadObjectPath(reference), [&out, method, fixed](Object&) {
    // `out` is captured by reference, so the binding must stay at the same address until this
    // runs.
    const Component* target = out.target().get();
    if (!target || !target->kind()) return;
    const MethodInfo* info = target->kind()->FindMethod(method);
    if (!info) {
      throw FieldError("the component kind \"" + target->kind()->name() + "\" has no method \"" + method + "\"");
    }
    if (fixed && info->arity != 1) {
      throw FieldError("the method \"" + method + "\" of \"" + target->kind()->name() + "\" takes no argument");
    }
  });
}

void FieldCodec<MethodBinding>::Copy(const MethodBinding& from, MethodBinding& to, const CloneMap& map) {
  to.SetMethod(from.method());
  to.SetFixedArgument(from.fixedArgument());
  FieldCodec<Ref<Component>>::Copy(from.target(), to.mutableTarget(), map);
}

}  // namespace grombolt

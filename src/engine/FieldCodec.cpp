/*
 * Turns JSON into field values for the types that need a lookup or a shape check, and words the
 * errors when a value does not fit. Readers test the shape first and throw a FieldError, usually
 * through ThrowExpected, which describes what was found with JsonTypeName. Layers and templates
 * are looked up through the ReadContext passed in, while the two reference helpers only take the
 * JSON apart and search the components of a given object.
 */
#include "engine/FieldCodec.h"

#include "engine/ComponentKind.h"

namespace grombolt {

std::string JsonTypeName(const Json& value) {
  if (value.is_number()) return "a number " + value.dump();
  if (value.is_string()) return "the text " + value.dump();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_null()) return "null";
  if (value.is_array()) return "a list";
  return "an object";
}

void ThrowExpected(const char* expected, const Json& got) {
  throw FieldError(std::string("expected ") + expected + ", got " + JsonTypeName(got));
}

// Both size limits are inclusive. `what` describes the whole list, so a bad item reports the list
// and not itself: [1, "a"] read as a Vector2 gives "expected [x, y], got a list".
std::vector<float> ReadFloats(const Json& value, std::size_t minCount, std::size_t maxCount, const char* what) {
  if (!value.is_array() || value.size() < minCount || value.size() > maxCount) ThrowExpected(what, value);
  std::vector<float> numbers;
  for (const Json& item : value) {
    if (!item.is_number()) ThrowExpected(what, value);
    numbers.push_back(item.get<float>());
  }
  return numbers;
}

void MustBePositive(const float& value) {
  // The negated comparison also refuses NaN, for which `value > 0` is false; `value <= 0` would
  // let it through.
  if (!(value > 0)) throw FieldError("must be greater than zero, got " + std::to_string(value));
}

void MustBePositive(const Vector3& value) {
  if (!(value.x > 0 && value.y > 0 && value.z > 0)) {
    throw FieldError("every part must be greater than zero, got [" + std::to_string(value.x) + ", " +
                     std::to_string(value.y) + ", " + std::to_string(value.z) + "]");
  }
}

void FieldCodec<LayerMask>::Read(const Json& j, LayerMask& out, ReadContext& context) {
  // The JSON library does not count a negative number as unsigned, so -1 falls through to the list
  // check and is refused there.
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
      throw FieldError("a layer mask has 32 bits, got " + j.dump());
    }
    out.bits = j.get<std::uint32_t>();
    return;
  }
  if (!j.is_array()) ThrowExpected("a list of layer names", j);
  // Starting from no bits, an empty list gives an empty mask; names at layers 0 and 3 give 1 | 8 =
  // 9, and a repeated name changes nothing.
  out.bits = 0;
  for (const Json& name : j) {
    int layer = name.is_string() ? context.project().LayerIndex(name.get<std::string>()) : -1;
    if (layer < 0) throw FieldError("unknown layer, got " + JsonTypeName(name));
    out.bits |= 1u << layer;
  }
}

void FieldCodec<Template>::Read(const Json& j, Template& out, ReadContext& context) {
  out = Template();
  if (j.is_null()) return;
  bool fromTemplates = j.is_object() && j.contains("template") && j.at("template").is_string();
  bool fromResources = j.is_object() && j.contains("resource") && j.at("resource").is_string();
  if (!fromTemplates && !fromResources) ThrowExpected("{\"template\": path} or {\"resource\": path}", j);
  // When both keys hold strings, "template" wins and "resource" is ignored.
  const Json& path = j.at(fromTemplates ? "template" : "resource");
  out = context.ResolveTemplate(path.get<std::string>(),
                                fromTemplates ? TemplateSource::Templates : TemplateSource::Resources);
}

std::string ReadObjectPath(const Json& j) {
  if (!j.is_object() || !j.contains("object") || !j.at("object").is_string()) {
    ThrowExpected("{\"object\": path} or null", j);
  }
  // Unknown keys are refused, so a misspelt "component" is an error and does not quietly select
  // the first component of the field's type.
  for (const auto& [key, value] : j.items()) {
    if (key != "object" && key != "component") throw FieldError("unknown reference key \"" + key + "\"");
    if (key == "component" && !value.is_string()) throw FieldError("\"component\" must name a component kind");
  }
  return j.at("object").get<std::string>();
}

const Component* FindComponentOfKind(const Object& object, const std::string& kind) {
  // Components without a kind are passed over. Of several with the same kind, the one attached
  // first is returned.
  for (const auto& component : object.components()) {
    if (component->kind() && component->kind()->name() == kind) return component.get();
  }
  return nullptr;
}

}  // namespace grombolt

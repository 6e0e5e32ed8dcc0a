/*
 * Builds the nested JSON entry of a level object, calling itself for each child so the JSON tree
 * mirrors the object tree. Fields are written only when they carry something: empty strings, zero
 * position or rotation and unit scale are left out. Vectors pass through the same rounding on
 * their way in.
 */
#include "SceneWriter.h"

#include <cmath>
#include <stdexcept>

namespace grombolt {

nlohmann::json SceneWriter::Entry(const LevelObject& object, nlohmann::json override) {
  if (!object.unreachableCollider.empty()) {
    throw std::runtime_error("the template \"" + object.source.path() + "\" keeps its first collider on \"" +
                             object.unreachableCollider + "\", below its root, where a wall cannot switch it off");
  }
  nlohmann::json entry = nlohmann::json::object();
  if (object.source) entry["template"] = object.source.path();
  entry["name"] = object.name;
  if (!object.tag.empty()) entry["tag"] = object.tag;
  if (!object.layer.empty()) entry["layer"] = object.layer;
  WritePlacement(object, entry);
  // `override` is this call's own copy. Indexing creates a missing kind and keeps the fields the
  // caller already set there, replacing only "enabled".
  for (const std::string& kind : object.disabledComponents) override[kind]["enabled"] = false;
  if (object.box) entry["components"] = nlohmann::json::array({BoxCollider(*object.box)});
  if (!override.empty()) entry["override"] = std::move(override);
  if (!object.children.empty()) {
    nlohmann::json& children = entry["children"] = nlohmann::json::array();
    // Children start with an empty override, so the caller's field changes stay on the root.
    for (const LevelObject& child : object.children) children.push_back(Entry(child));
  }
  return entry;
}

// Widening 0.1f to double gives about 0.1000000015; times 1e4 it rounds to 1000, and dividing
// gives 0.1. Anything nearer zero than 0.00005 becomes zero.
double SceneWriter::Number(float value) {
  constexpr double kPlaces = 1e4;
  return std::round(static_cast<double>(value) * kPlaces) / kPlaces;
}

void SceneWriter::WritePlacement(const LevelObject& object, nlohmann::json& entry) {
  const Vector3 kNone{0, 0, 0};
  const Vector3 kUnit{1, 1, 1};
  if (object.position != kNone) entry["position"] = Vector(object.position);
  if (object.rotation != kNone) entry["rotation"] = Vector(object.rotation);
  if (object.scale != kUnit) entry["scale"] = Vector(object.scale);
}

nlohmann::json SceneWriter::BoxCollider(const LevelObject::Box& box) {
  nlohmann::json collider{{"kind", "BoxCollider"}, {"size", Vector(box.size)}, {"center", Vector(box.center)}};
  if (!box.enabled) collider["enabled"] = false;
  return collider;
}

}  // namespace grombolt

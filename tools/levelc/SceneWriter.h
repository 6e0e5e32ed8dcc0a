#pragma once

#include <nlohmann/json.hpp>

#include "game/arena/LevelObject.h"

namespace grombolt {

// Writes laid-out level objects as the object entries of a scene file: template copies as
// instances (switched-off components as overrides), plain objects with their box colliders.
class SceneWriter {
 public:
  // `override` adds field changes on the copy's root ({"Kind": {fields}}); throws std::runtime_error
  // when a collider to switch off sits where a scene cannot reach it.
  static nlohmann::json Entry(const LevelObject& object, nlohmann::json override = nlohmann::json::object());
  static nlohmann::json Vector(Vector3 value) { return {Number(value.x), Number(value.y), Number(value.z)}; }
  // A float as the decimal an author would write, without the noise of its binary form.
  static double Number(float value);

 private:
  static void WritePlacement(const LevelObject& object, nlohmann::json& entry);
  static nlohmann::json BoxCollider(const LevelObject::Box& box);
};

}  // namespace grombolt

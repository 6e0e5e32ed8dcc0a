#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace grombolt {

// An object of a level as the level builder lays it out, before it is written as scene data: a
// copy of a template (or a plain object when `source` is empty), its local placement, an optional
// box collider of its own and its children. Level building works on these, not on live objects,
// so that a level is built once, at build time, and stored.
struct LevelObject {
  struct Box {
    Vector3 size;
    Vector3 center;
    bool enabled = true;
  };

  // A copy of `source` at `position`.
  static LevelObject CopyOf(std::string name, Template source, Vector3 position = {}) {
    LevelObject copy;
    copy.name = std::move(name);
    copy.source = std::move(source);
    copy.position = position;
    return copy;
  }

  std::string name;
  Template source;
  std::string tag;
  std::string layer;
  Vector3 position;
  // Euler angles in degrees.
  Vector3 rotation;
  Vector3 scale{1, 1, 1};
  std::optional<Box> box;
  // Component kinds on the root of `source`'s copy that this copy switches off.
  std::vector<std::string> disabledComponents;
  // Set when a collider that must be switched off sits below the root of `source`, where a
  // copy cannot reach it: the path of that object inside the template.
  std::string unreachableCollider;
  std::vector<LevelObject> children;
};

}  // namespace grombolt

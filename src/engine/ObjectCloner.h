#pragma once

namespace grombolt {

class CloneMap;
class Object;
class SceneInstance;
class Transform;
class World;

// Copies an object tree with its components and field values. References that point inside the
// copied tree are made to point at the copies; references to anything else are kept.
class ObjectCloner {
 public:
  static Object& Clone(World& world, const Object& original, Transform* parent, SceneInstance* scene,
                       bool prototype = false);

 private:
  static Object& CopyTree(World& world, const Object& original, Transform* parent, SceneInstance* scene,
                          bool prototype, CloneMap& map);
  static Object& CopyObject(World& world, const Object& original, Transform* parent, SceneInstance* scene,
                            bool prototype, CloneMap& map);
  static void CopyFields(const Object& original, CloneMap& map);
};

}  // namespace grombolt

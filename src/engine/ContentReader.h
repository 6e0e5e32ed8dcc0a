#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ReadContext.h"

namespace grombolt {

class ComponentKind;
class Component;
class Object;
class SceneInstance;
class Transform;
class World;

// Builds objects from a scene or template document through the component registry. Any problem is
// a ContentError naming the file, the object's path and the field.
//
// An object entry: {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees),
// "scale", "components": [{"kind": "Name", "enabled": bool, <fields>}], "children": [...]}, or an
// instance of a template: {"template": "path", "name", <placement>, "override": {"Kind": {<fields>}}},
// where a key "Child/Path/Kind" reaches a component of the descendant at that path instead.
class ContentReader : public ReadContext {
 public:
  // Deeper content is refused: no scene needs it, and the reader must not run out of stack.
  static constexpr int kMaxDepth = 64;

  ContentReader(World& world, std::string file);

  void ReadScene(const nlohmann::json& document, SceneInstance& scene);
  // The tree is built as a prototype: never stepped, only copied.
  Object& ReadTemplate(const nlohmann::json& document);

  const ProjectSettings& project() const override;
  Template ResolveTemplate(const std::string& path, TemplateSource source) override;
  void ResolveLater(const std::string& path, std::function<void(Object&)> assign) override;
  World* world() const override { return &world_; }

 private:
  struct PendingReference {
    std::string targetPath;
    std::function<void(Object&)> assign;
    std::string ownerPath;
    std::string field;
  };

  Object& ReadObject(const nlohmann::json& entry, Transform* parent, const std::string& parentPath, int depth);
  Object& MakeObject(const nlohmann::json& entry, Transform* parent, const std::string& path);
  void ApplySettings(const nlohmann::json& entry, Object& object, const std::string& path);
  void ReadComponent(const nlohmann::json& entry, Object& object, const std::string& path);
  void ReadFields(const nlohmann::json& fields, Component& component, const ComponentKind& kind,
                  const std::string& path);
  void ApplyOverrides(const nlohmann::json& overrides, Object& object, const std::string& path);
  void ResolveReferences();
  Object* FindByPath(const std::string& path) const;
  void Discard();
  [[noreturn]] void Fail(const std::string& path, const std::string& field, const std::string& problem) const;

  World& world_;
  std::string file_;
  SceneInstance* scene_ = nullptr;
  bool prototype_ = false;
  std::vector<Object*> roots_;
  std::vector<PendingReference> pending_;
  std::string currentPath_;
  std::string currentField_;
};

}  // namespace grombolt

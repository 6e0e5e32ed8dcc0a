#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/HandleTable.h"
#include "engine/Transform.h"

namespace grombolt {

class Component;
class SceneInstance;
class World;

// A thing in a scene: a name, a tag, a layer, an active flag, a placement and components.
// Made and destroyed only through its World.
class Object : public Handled {
 public:
  Object(World& world, std::string name);
  ~Object();

  World& world() const { return world_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The path of names from the root, separated by '/'.
  std::string path() const;

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  SceneInstance* scene() const { return scene_; }
  // A template's own tree: never stepped, never found, only copied.
  bool isPrototype() const { return prototype_; }
  // Destroy has been asked for; the object goes at the end of the frame.
  bool isDestroying() const { return destroying_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    Attach(std::move(component));
    return added;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* match = dynamic_cast<T*>(c.get())) return match;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (auto* match = dynamic_cast<T*>(c.get())) found.push_back(match);
    }
    return found;
  }
  // This object first, then its descendants depth-first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    WalkTree(transform_, [&](const Transform& t) {
      if (found || !(includeInactive || t.object().activeInHierarchy_)) return false;
      found = t.object().GetComponent<T>();
      return !found;
    });
    return found;
  }
  // This object's components of type T and those of every object below it, depth first.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (T* found = t->object().GetComponent<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    WalkTree(transform_, [&](const Transform& t) {
      if (!includeInactive && !t.object().activeInHierarchy_) return false;
      for (T* own : t.object().GetComponents<T>()) found.push_back(own);
      return true;
    });
  }

  friend class Transform;
  friend class World;
  friend class ObjectCloner;
  friend class ContentReader;

  void Attach(std::unique_ptr<Component> component);
  void ParentChanged();
  void SetSceneRecursively(SceneInstance* scene);

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool prototype_ = false;
  bool destroying_ = false;
  SceneInstance* scene_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace grombolt

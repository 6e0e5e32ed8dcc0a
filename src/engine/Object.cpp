/*
 * Holds the parts of Object that depend on its World or its place in the tree. A change is first
 * made in the object's own state and then passed to the World, so the World finds the new state
 * when it is called.
 */
#include "engine/Object.h"

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/World.h"

namespace grombolt {

Object::Object(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

std::string Object::path() const {
  std::vector<const std::string*> names;
  // Names are gathered from this object up to the root and joined in reverse: c, b, a becomes
  // "a/b/c".
  for (const Transform* t = &transform_; t; t = t->parent()) names.push_back(&t->object().name());
  std::string text;
  for (auto name = names.rbegin(); name != names.rend(); ++name) text += (text.empty() ? "" : "/") + **name;
  return text;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_.RefreshActive(*this);
}

void Object::Attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  // typeid on the dereferenced pointer gives the component's actual class, not Component. A kind
  // that is already set is kept.
  if (!component->kind_) component->kind_ = world_.registry().Find(std::type_index(typeid(*component)));
  // Taken before the move, which leaves `component` null; the component itself stays at its
  // address.
  Component& attached = *component;
  components_.push_back(std::move(component));
  world_.Attach(attached);
}

void Object::ParentChanged() {
  const Transform* parent = transform_.parent();
  if (parent && parent->object().scene_ != scene_) SetSceneRecursively(parent->object().scene_);
  // A child given to a parent on its way out (a Destroyed callback may do it) goes with the parent.
  if (parent && parent->object().destroying_ && !destroying_) world_.Destroy(*this);
  world_.RefreshActive(*this);
}

void Object::SetSceneRecursively(SceneInstance* scene) {
  WalkTree(transform_, [scene](Transform& t) {
    t.object().scene_ = scene;
    return true;
  });
}

}  // namespace grombolt

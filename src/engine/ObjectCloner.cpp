/*
 * Copies an object tree in two passes that share a CloneMap. The first creates the objects and
 * components and records which copy belongs to which original; the second copies the field values.
 * This order is needed because a field may refer to something further on in the tree, and such a
 * reference can be redirected only once its copy is in the map.
 */
#include "engine/ObjectCloner.h"

#include "engine/CloneMap.h"
#include "engine/ComponentKind.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace grombolt {

Object& ObjectCloner::Clone(World& world, const Object& original, Transform* parent, SceneInstance* scene,
                            bool prototype) {
  CloneMap map;
  Object& copy = CopyTree(world, original, parent, scene, prototype, map);
  CopyFields(original, map);
  return copy;
}

Object& ObjectCloner::CopyTree(World& world, const Object& original, Transform* parent, SceneInstance* scene,
                               bool prototype, CloneMap& map) {
  // Each original with the copy of its parent; a loop, as trees may be deep.
  std::vector<std::pair<const Object*, Transform*>> pending{{&original, parent}};
  Object* root = nullptr;
  while (!pending.empty()) {
    // Bound as a copy, because pop_back destroys the entry.
    auto [from, copyParent] = pending.back();
    pending.pop_back();
    Object& copy = CopyObject(world, *from, copyParent, scene, prototype, map);
    if (!root) root = &copy;
    const auto& children = from->transform().children();
    // Pushed last to first, since the stack hands out the newest entry first: children A, B go in
    // as B, A, and A is created before B.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      pending.emplace_back(&(*child)->object(), &copy.transform());
    }
  }
  return *root;
}

Object& ObjectCloner::CopyObject(World& world, const Object& original, Transform* parent, SceneInstance* scene,
                                 bool prototype, CloneMap& map) {
  Object& copy = world.CreateObjectIn(original.name(), parent, scene, prototype);
  copy.SetTag(original.tag());
  copy.SetLayer(original.layer());
  copy.SetActive(original.activeSelf());
  const Transform& from = original.transform();
  copy.transform().SetLocalPosition(from.localPosition());
  copy.transform().SetLocalRotation(from.localRotation());
  copy.transform().SetLocalScale(from.localScale());
  map.Add(original, copy);
  for (const auto& component : original.components()) {
    if (!component->kind()) {
      Log::Warning("Cannot copy an unregistered component of " + original.path());
      continue;
    }
    auto made = component->kind()->Create();
    // Set before Attach, which passes the component on to the World, so that the World meets it
    // with the right flag.
    made->enabled_ = component->isEnabled();
    map.Add(*component, *made);
    copy.Attach(std::move(made));
  }
  return copy;
}

void ObjectCloner::CopyFields(const Object& original, CloneMap& map) {
  WalkTree(original.transform(), [&map](const Transform& t) {
    for (const auto& component : t.object().components()) {
      Component* copy = map.FindComponent(component->handle());
      // CopyObject leaves out components without a kind, so they have no copy in the map; this
      // test thereby also keeps a null kind() from being used.
      if (copy) component->kind()->CopyFields(*component, *copy, map);
    }
    return true;
  });
}

}  // namespace grombolt

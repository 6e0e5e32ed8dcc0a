#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/HandleTable.h"

namespace grombolt {

class Component;
class Object;

// Pairs each original of a copied tree with its copy, so references inside the tree can follow.
class CloneMap {
 public:
  void Add(const Object& original, Object& copy);
  void Add(const Component& original, Component& copy);
  Object* FindObject(Handle original) const { return Find(objects_, original); }
  Component* FindComponent(Handle original) const { return Find(components_, original); }

 private:
  static std::uint64_t Key(Handle h) { return (std::uint64_t{h.index} << 32) | h.generation; }
  template <class T>
  static T* Find(const std::unordered_map<std::uint64_t, T*>& map, Handle original) {
    auto found = map.find(Key(original));
    return found == map.end() ? nullptr : found->second;
  }

  std::unordered_map<std::uint64_t, Object*> objects_;
  std::unordered_map<std::uint64_t, Component*> components_;
};

}  // namespace grombolt

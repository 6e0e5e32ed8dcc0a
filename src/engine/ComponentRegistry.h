#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/ComponentKind.h"

namespace grombolt {

// Every component kind the content of one world may name, registered once when it is made.
class ComponentRegistry {
 public:
  // Registering a type again returns its existing kind.
  template <class T>
  ComponentKind& Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    if (ComponentKind* existing = FindMutable(std::type_index(typeid(T)))) return *existing;
    auto kind = std::make_unique<ComponentKind>(std::move(name), std::type_index(typeid(T)),
                                                [] { return std::make_unique<T>(); });
    if constexpr (requires(ComponentKind& k) { T::Describe(k); }) T::Describe(*kind);
    return Add(std::move(kind));
  }

  const ComponentKind* Find(std::string_view name) const;
  const ComponentKind* Find(std::type_index type) const;
  const std::map<std::string, std::unique_ptr<ComponentKind>, std::less<>>& kinds() const { return byName_; }

 private:
  ComponentKind* FindMutable(std::type_index type) const;
  ComponentKind& Add(std::unique_ptr<ComponentKind> kind);

  std::map<std::string, std::unique_ptr<ComponentKind>, std::less<>> byName_;
  std::unordered_map<std::type_index, ComponentKind*> byType_;
};

}  // namespace grombolt

/*
 * Finds component kinds by name or by C++ type through two maps: the name map owns the kinds, the
 * type map only points to them.
 */
#include "engine/ComponentRegistry.h"

#include <stdexcept>

namespace grombolt {

const ComponentKind* ComponentRegistry::Find(std::string_view name) const {
  auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : found->second.get();
}

const ComponentKind* ComponentRegistry::Find(std::type_index type) const { return FindMutable(type); }

ComponentKind* ComponentRegistry::FindMutable(std::type_index type) const {
  auto found = byType_.find(type);
  return found == byType_.end() ? nullptr : found->second;
}

ComponentKind& ComponentRegistry::Add(std::unique_ptr<ComponentKind> kind) {
  // Checked before either map changes, so a duplicate name leaves both as they were.
  if (byName_.count(kind->name())) {
    throw std::logic_error("two component kinds are registered as \"" + kind->name() + "\"");
  }
  ComponentKind& added = *kind;
  byType_[kind->type()] = kind.get();
  byName_.emplace(kind->name(), std::move(kind));
  return added;
}

}  // namespace grombolt

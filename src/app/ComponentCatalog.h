#pragma once

namespace grombolt {

class ComponentRegistry;

// The one list of every component kind the game's content may name: the binary fills its registry
// from it, and the tests that load the game's content use the same list.
class ComponentCatalog {
 public:
  static void RegisterAll(ComponentRegistry& registry);
};

}  // namespace grombolt

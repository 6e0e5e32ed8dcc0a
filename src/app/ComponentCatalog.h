#pragma once

namespace grombolt {

class ComponentRegistry;

// The one list of every component kind the binary's content may name.
class ComponentCatalog {
 public:
  static void RegisterAll(ComponentRegistry& registry);
};

}  // namespace grombolt

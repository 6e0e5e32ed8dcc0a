#pragma once

namespace grombolt {

class ComponentRegistry;

// The shots and blasts: straight, power and frisbee shots and the frisbee's burst.
void RegisterProjectilesComponents(ComponentRegistry& registry);

}  // namespace grombolt

#pragma once

namespace grombolt {

class ComponentRegistry;

// The screens outside battle and their helpers; for now the sound player.
void RegisterFrontendComponents(ComponentRegistry& registry);

}  // namespace grombolt

#pragma once

namespace grombolt {

class ComponentRegistry;

// The screens outside battle and their helpers: the menus, the loader, the sound player, the splash.
void RegisterFrontendComponents(ComponentRegistry& registry);

}  // namespace grombolt

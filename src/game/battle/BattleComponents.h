#pragma once

namespace grombolt {

class ComponentRegistry;

// The battle's own component kinds: the controller, the player's tank, the camera, the controls
// and the sandbox's menu.
void RegisterBattleComponents(ComponentRegistry& registry);

}  // namespace grombolt

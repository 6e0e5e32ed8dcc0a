#pragma once

namespace grombolt {

class ComponentRegistry;

// The battle's own component kinds: the controller, the tanks, the camera, the shots and the
// small pieces a battle needs (the crew figure, the target tank, the sound player).
void RegisterBattleComponents(ComponentRegistry& registry);

}  // namespace grombolt

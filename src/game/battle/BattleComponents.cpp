/*
 * Fills the component registry with thirteen battle types, each stored under a text key spelled
 * like its class. AutoPilot has no entry here, since HeroTank adds that one from code by type.
 */
#include "game/battle/BattleComponents.h"

#include "game/battle/AimAttack.h"
#include "game/battle/AttackButton.h"
#include "game/battle/AttackJoystick.h"
#include "game/battle/AttackJoystickAutoShoot.h"
#include "game/battle/AttackJoystickNew.h"
#include "game/battle/ControlLayout.h"
#include "game/battle/DesktopControls.h"
#include "game/battle/FollowCamera.h"
#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "game/battle/Joystick.h"
#include "game/battle/MoveJoystick.h"
#include "game/battle/TapCallback.h"
#include "platform/schema.h"

namespace grombolt {

// The compiler does not compare a key with its class: a mistyped key still builds, and renaming a
// class leaves its key behind. Whatever looks a kind up by name depends on these exact strings, so
// change a key together with its users.
void RegisterBattleComponents(ComponentRegistry& registry) {
  registry.Register<GameManager>("GameManager");
  registry.Register<HeroTank>("HeroTank");
  registry.Register<FollowCamera>("FollowCamera");
  registry.Register<MoveJoystick>("MoveJoystick");
  registry.Register<AttackJoystick>("AttackJoystick");
  registry.Register<AttackJoystickAutoShoot>("AttackJoystickAutoShoot");
  registry.Register<AttackJoystickNew>("AttackJoystickNew");
  registry.Register<Joystick>("Joystick");
  registry.Register<AimAttack>("AimAttack");
  registry.Register<AttackButton>("AttackButton");
  registry.Register<TapCallback>("TapCallback");
  registry.Register<ControlLayout>("ControlLayout");
  registry.Register<DesktopControls>("DesktopControls");
}

}  // namespace grombolt

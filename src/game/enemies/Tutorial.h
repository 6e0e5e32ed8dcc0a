#pragma once

#include <string>

#include "platform/engine.h"

namespace grombolt {

class TapCallback;

// The tutorial's three steps: drive, shoot, aim and shoot. Each hint shows until the player first
// touches its control, the next follows a moment later; the enemies do not see the player's tank
// until the last step, and the tank takes no damage at all. On a desktop, where the touch controls
// are hidden, the first drive and the first shots stand for the touches.
class Tutorial : public Component {
 public:
  static constexpr float kShootHintDelay = 2;
  static constexpr float kAimHintDelay = 4;

  static void Describe(ComponentKind& kind);

  Ref<Object> JoystickButton;
  Ref<Object> AttackButton;
  Ref<Object> AttackArea;
  Ref<Object> TutorialWalk;
  Ref<Object> TutorialShoot;
  Ref<Object> AnimationShoot;
  Ref<Object> TutorialAutoAimShoot;

  void Start() override;
  void TapCallback(const std::string& name);
  void GoShoot();
  void GoAimShoot();

 private:
  void ListenForTap(const Ref<Object>& control, const std::string& name);
  void ListenOnDesktop();
  // A desktop drive or shot counts as the first touch of the control its step shows.
  void DesktopUse(bool fired);
  static void Show(const Ref<Object>& object, bool shown);
  static void Press(const Ref<Object>& control);
};

}  // namespace grombolt

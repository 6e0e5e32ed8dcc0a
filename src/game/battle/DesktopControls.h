#pragma once

#include <functional>
#include <optional>

#include "platform/engine.h"

namespace grombolt {

class HeroTank;
class Input;

// The battle's controls on a desktop, whatever on-screen layout the settings hold: the keys
// (W A S D, arrows) or a game controller's left stick drive; the turret follows the mouse and the
// left button fires toward it, or it follows the controller's right stick and a trigger fires along
// it. Holding the button or trigger fires again as the reload allows. It talks to the player's tank
// through `MoveTo` and `CalculateAngleTower`, as the on-screen sticks do, and does nothing on a
// touch platform.
class DesktopControls : public Component {
 public:
  // How far out from the tank on screen the right stick's direction is taken, in pixels.
  static constexpr float kStickAimPixels = 200;

  enum class Use { Drive, Fire };

  // Hears of every frame in which the player drives or fires: the tutorial follows its steps by it.
  std::function<void(Use)> onUse;

  void Frame() override;

 private:
  enum class Aim { None, Mouse, Stick };

  void Drive(HeroTank& hero, const Input& input) const;
  void Report(Use use) const;
  void FollowAim(HeroTank& hero, const Input& input);
  void FireWhenHeld(HeroTank& hero, const Input& input);
  bool MouseMoved(const Input& input);
  // Over a button, slider or toggle (the end screen's "Play again") a click is the widget's.
  bool OverWidget(const Input& input) const;
  Vector3 StickOffset() const;

  Aim aim_ = Aim::None;
  std::optional<Vector2> lastMouse_;
  Vector2 lastStick_;
};

}  // namespace grombolt

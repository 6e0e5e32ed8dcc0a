#pragma once

#include <optional>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace grombolt {

class HeroTank;

// The older stick that reads the raw touches itself: the finger on the stick drives the player's
// tank, and a finger that comes down anywhere else aims and fires at that point.
class Joystick : public Component {
 public:
  static void Describe(ComponentKind& kind);

  Ref<Image> bkgJoystick;
  Ref<Image> centerJoystick;
  Ref<RectTransform> parentCanvas;

  void Start() override;
  void Frame() override;

  bool IsJoystikTouch(Vector2 pos) const;
  void CalculateAxisMove(Vector2 pos);

 private:
  // Whether `touch` holds the stick.
  bool FollowTouch(const Touch& touch);
  void Release();
  // A screen point in the canvas's units from its lower-left corner; none without a camera or canvas.
  std::optional<Vector2> CanvasPoint(Vector2 pos) const;
  // In the canvas's units from its lower-left corner, as CanvasPoint.
  Vector2 BackgroundCentre() const;
  float HalfWidth() const;

  Ref<HeroTank> heroTank_;
  Vector2 axisMove_;
  int joystickTouchID_ = -1;
};

}  // namespace grombolt

/*
 * Reads the frame's raw touches and turns them into two orders for the player's tank: a drive
 * vector from the finger on the stick, and an aimed shot for a touch that begins elsewhere. The
 * finger's id is kept between frames, so it goes on steering after sliding off the stick. When no
 * touch of a frame holds the stick, the knob returns to the middle and the tank gets a zero
 * vector.
 */
#include "game/battle/Joystick.h"

#include <algorithm>
#include <cmath>

#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "platform/render.h"
#include "platform/schema.h"

namespace grombolt {

void Joystick::Describe(ComponentKind& kind) {
  kind.Field("bkgJoystick", &Joystick::bkgJoystick)
      .Field("centerJoystick", &Joystick::centerJoystick)
      .Field("parentCanvas", &Joystick::parentCanvas);
}

void Joystick::Start() { heroTank_ = GameManager::hero; }

void Joystick::Frame() {
  bool held = false;
  // FollowTouch stands before the `||` so that it runs for every touch; with `held` first, a
  // second finger could no longer aim while the stick is held.
  for (const Touch& touch : Input::Of(world()).touches()) held = FollowTouch(touch) || held;
  if (!held) Release();
}

bool Joystick::FollowTouch(const Touch& touch) {
  if (IsJoystikTouch(touch.position)) joystickTouchID_ = touch.fingerId;
  if (touch.fingerId == joystickTouchID_) {
    CalculateAxisMove(touch.position);
    if (heroTank_) heroTank_->MoveTo(axisMove_);
    return true;
  }
  if (touch.phase == TouchPhase::Began && heroTank_) heroTank_->CalculateAngleTower(touch.position, true);
  return false;
}

void Joystick::Release() {
  joystickTouchID_ = -1;
  axisMove_ = Vector2::zero();
  if (heroTank_) heroTank_->MoveTo(Vector2::zero());
  if (centerJoystick) centerJoystick->transform().SetLocalPosition(Vector3::zero());
}

std::optional<Vector2> Joystick::CanvasPoint(Vector2 pos) const {
  Camera* camera = Camera::main(world());
  if (!camera || !parentCanvas) return std::nullopt;
  Vector3 viewport = camera->ScreenToViewportPoint({pos.x, pos.y, 0});
  Vector2 size = parentCanvas->size();
  return Vector2{viewport.x * size.x, viewport.y * size.y};
}

// Where the stick is drawn, whatever its anchors: a left-handed layout anchors it to the lower right.
Vector2 Joystick::BackgroundCentre() const {
  RectTransform* rect = bkgJoystick ? bkgJoystick->rectTransform() : nullptr;
  if (!rect) return Vector2::zero();
  return CanvasPoint(rect->screenRect().center()).value_or(Vector2::zero());
}

float Joystick::HalfWidth() const {
  return bkgJoystick && bkgJoystick->rectTransform() ? bkgJoystick->rectTransform()->size().x * 0.5f : 0;
}

bool Joystick::IsJoystikTouch(Vector2 pos) const {
  std::optional<Vector2> p = CanvasPoint(pos);
  return p && Vector2::Distance(*p, BackgroundCentre()) < HalfWidth();
}

void Joystick::CalculateAxisMove(Vector2 pos) {
  std::optional<Vector2> canvasPoint = CanvasPoint(pos);
  if (!canvasPoint) return;
  Vector2 p = *canvasPoint;
  Vector2 bkg = BackgroundCentre();
  float half = HalfWidth();
  float angle = std::atan2(p.y - bkg.y, p.x - bkg.x);
  // Past the edge the knob stops at the rim and the vector keeps length 1. With a half width of
  // 50, a finger 80 to the right gives a knob at 50 and an axis of (1, 0); at 25 it gives (0.5,
  // 0).
  float r = std::min(Vector2::Distance(bkg, p), half);
  Vector3 knob{std::cos(angle) * r, std::sin(angle) * r, 0};
  if (centerJoystick) centerJoystick->transform().SetLocalPosition(knob);
  axisMove_ = Vector2{knob.x, knob.y} / half;
}

}  // namespace grombolt

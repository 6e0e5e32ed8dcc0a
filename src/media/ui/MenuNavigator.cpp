/*
 * Turns keys and gamepad input into selection moves and presses on the topmost canvas that has
 * usable buttons or toggles. Each Update gathers that menu's widgets afresh, drops a selection no
 * longer among them, then handles cancel, submit and movement in that order, and a cancel or
 * submit ends the frame's work. Movement compares screen rectangles, so it depends on where
 * widgets appear and not on their order in the tree. The held direction and its repeat timer carry
 * over from frame to frame.
 */
#include "media/ui/MenuNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/World.h"
#include "media/input/Input.h"
#include "media/render/Screen.h"
#include "media/ui/Button.h"
#include "media/ui/Canvas.h"
#include "media/ui/RectTransform.h"
#include "media/ui/Toggle.h"

namespace grombolt {
namespace {

// A neighbour off to the side costs this much more than one straight ahead at the same distance.
constexpr float kSidewaysCost = 2;

// The rectangle is required because ScreenRectOf dereferences it unchecked; every widget that
// reaches Move or NearestToCentre has passed this test.
bool IsMenuWidget(Selectable* widget) {
  return (dynamic_cast<Button*>(widget) || dynamic_cast<Toggle*>(widget)) && widget->IsInteractable() &&
         widget->GetComponent<RectTransform>();
}

// Walks depth first, parents before children, which gives the back-to-front order that the cancel
// search reads in reverse. An inactive object ends the walk for its whole subtree.
void CollectWidgets(const Transform& node, bool root, std::vector<Selectable*>& widgets) {
  const Object& object = node.object();
  if (!object.activeInHierarchy()) return;
  // The root carries the canvas being searched, so without the `root` exception the walk would
  // stop at once.
  if (!root && object.GetComponent<Canvas>()) return;  // a canvas of its own is a menu of its own
  for (const auto& component : object.components()) {
    auto* widget = dynamic_cast<Selectable*>(component.get());
    if (widget && IsMenuWidget(widget)) widgets.push_back(widget);
  }
  for (const Transform* child : node.children()) CollectWidgets(*child, false, widgets);
}

Rect ScreenRectOf(const Selectable& widget) { return widget.GetComponent<RectTransform>()->screenRect(); }

// How far apart two spans of one axis are; 0 when they overlap.
float Gap(float minA, float maxA, float minB, float maxB) { return std::max({0.0f, minB - maxA, minA - maxB}); }

}  // namespace

void MenuNavigator::Update(bool pointerUsed) {
  const Input& input = Input::Of(world_);
  Menu menu = TopmostMenu();
  if (pointerUsed) Select(nullptr);
  // A widget that was disabled, hidden or covered by a newer menu is missing from the fresh list,
  // so it loses the selection before a submit could reach it.
  if (selected_ && std::find(menu.widgets.begin(), menu.widgets.end(), selected_.get()) == menu.widgets.end()) {
    Select(nullptr);
  }
  // Handled before the navigation check, so a canvas with navigation off still answers cancel.
  // Without a cancel button the frame carries on below.
  if (input.GetKeyDown(Key::Escape) || input.GetGamepadButtonDown(GamepadButton::B)) {
    // The topmost cancel button is the one the player sees.
    for (auto widget = menu.widgets.rbegin(); widget != menu.widgets.rend(); ++widget) {
      auto* button = dynamic_cast<Button*>(*widget);
      if (button && button->cancel) {
        button->Click();
        return;
      }
    }
  }
  // Read before the navigation check so that the held direction and repeat timer keep following
  // the input even when the result is dropped.
  std::optional<Direction> direction = DirectionThisFrame(input);
  if (!menu.canvas || !menu.canvas->navigation) {
    Select(nullptr);
    return;
  }
  if (selected_ && (input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Space) ||
                    input.GetGamepadButtonDown(GamepadButton::A))) {
    selected_->ShowSubmitted();
    selected_->Submit();
    return;
  }
  if (direction) Move(*direction, menu.widgets);
}

// Searches from the last canvas drawn to the first and skips those without usable widgets, so a
// canvas holding only text does not hide the menu beneath it. With no menu at all the canvas is
// null, which Update checks.
MenuNavigator::Menu MenuNavigator::TopmostMenu() const {
  auto canvases = Canvas::InDrawOrder(world_);
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    Menu menu{*canvas, {}};
    CollectWidgets((*canvas)->transform(), true, menu.widgets);
    if (!menu.widgets.empty()) return menu;
  }
  return {};
}

std::optional<MenuNavigator::Direction> MenuNavigator::DirectionThisFrame(const Input& input) {
  struct Way {
    Direction direction;
    Key key;
    GamepadButton pad;
    bool stick;
  };
  Vector2 stick = input.gamepad().leftStick();
  // Only the stick's stronger axis counts, so a diagonal lean gives one direction: (0.6, -0.7) is
  // Down alone. Equal leans count as horizontal.
  bool across = std::fabs(stick.x) >= std::fabs(stick.y);
  const Way ways[] = {{Direction::Left, Key::Left, GamepadButton::DpadLeft, across && stick.x < -kStickLean},
                      {Direction::Right, Key::Right, GamepadButton::DpadRight, across && stick.x > kStickLean},
                      {Direction::Up, Key::Up, GamepadButton::DpadUp, !across && stick.y > kStickLean},
                      {Direction::Down, Key::Down, GamepadButton::DpadDown, !across && stick.y < -kStickLean}};
  std::optional<Direction> pressed;
  std::optional<Direction> holding;
  for (const Way& way : ways) {
    if (input.GetKeyDown(way.key) || input.GetGamepadButtonDown(way.pad)) pressed = way.direction;
    if (input.GetKey(way.key) || input.GetGamepadButton(way.pad) || way.stick) holding = holding.value_or(way.direction);
  }
  // A press and release within one frame still moves once.
  if (pressed || holding != held_) {
    held_ = pressed ? pressed : holding;
    repeatIn_ = kRepeatDelay;
    return held_;
  }
  if (!held_) return std::nullopt;
  // Unscaled time keeps the repeat running when game time is slowed or stopped.
  repeatIn_ -= world_.time().unscaledDeltaTime();
  if (repeatIn_ > 0) return std::nullopt;
  // Adding the interval, rather than setting it, carries any overshoot over: a timer at -0.02
  // restarts at 0.13, so the average rate holds. A direction held from time 0 moves at about 0,
  // 0.4, 0.55 and 0.7 seconds.
  repeatIn_ += kRepeatInterval;
  return held_;
}

// To the nearest widget whose centre lies ahead, counting a sideways offset (beyond the two
// widgets' overlap) as dearer than distance ahead; one more beside than ahead is not a
// neighbour that way. At the edge the selection stays.
void MenuNavigator::Move(Direction direction, const std::vector<Selectable*>& widgets) {
  Selectable* from = selected_.get();
  // The first direction only places the selection; it does not also move on from there.
  if (!from) return Select(NearestToCentre(widgets));
  bool horizontal = direction == Direction::Left || direction == Direction::Right;
  // Screen y grows upwards, so Right and Up are positive and `ahead` is positive for widgets on
  // the wanted side.
  float sign = direction == Direction::Right || direction == Direction::Up ? 1.0f : -1.0f;
  Rect a = ScreenRectOf(*from);
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  float bestOffset = std::numeric_limits<float>::max();
  for (Selectable* widget : widgets) {
    if (widget == from) continue;
    Rect b = ScreenRectOf(*widget);
    Vector2 d = b.center() - a.center();
    float ahead = sign * (horizontal ? d.x : d.y);
    // Less than a pixel ahead counts as level, which keeps widgets in the same row out of an Up or
    // Down move.
    if (ahead < 1) continue;
    float sideways = horizontal ? Gap(a.y, a.y + a.height, b.y, b.y + b.height) : Gap(a.x, a.x + a.width, b.x, b.x + b.width);
    if (sideways > ahead) continue;  // more beside than ahead: another direction's neighbour
    // A widget 100 ahead and in line scores 100, while one 60 ahead but 30 to the side scores 60 +
    // 2 * 30 = 120 and loses.
    float score = ahead + kSidewaysCost * sideways;
    float offset = std::fabs(horizontal ? d.y : d.x);
    // Widgets that overlap the current one sideways can tie on score; the one whose centre is
    // better aligned then wins.
    if (score < bestScore || (score == bestScore && offset < bestOffset)) {
      best = widget;
      bestScore = score;
      bestOffset = offset;
    }
  }
  if (best) Select(best);
}

// Returns null for an empty list; at equal distances the earlier widget stays.
Selectable* MenuNavigator::NearestToCentre(const std::vector<Selectable*>& widgets) const {
  const Screen& screen = Screen::Of(world_);
  Vector2 centre{static_cast<float>(screen.width()) * 0.5f, static_cast<float>(screen.height()) * 0.5f};
  Selectable* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::max();
  for (Selectable* widget : widgets) {
    float distance = Vector2::Distance(ScreenRectOf(*widget).center(), centre);
    if (distance < nearestDistance) {
      nearest = widget;
      nearestDistance = distance;
    }
  }
  return nearest;
}

// The one place that changes `selected_`, so the old widget's flag is cleared before the new one's
// is set and no two stay highlighted.
void MenuNavigator::Select(Selectable* widget) {
  if (selected_.get() == widget) return;
  if (Selectable* old = selected_.get()) old->SetSelected(false);
  selected_ = widget;
  if (widget) widget->SetSelected(true);
}

}  // namespace grombolt

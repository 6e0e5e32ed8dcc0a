#pragma once

#include <optional>
#include <vector>

#include "engine/Ref.h"
#include "engine/math/Vector2.h"

namespace grombolt {

class Canvas;
class Input;
class Selectable;
class World;

// Menus without a pointer. The menu is the topmost canvas with an active, interactable button or
// toggle. The arrow keys, the gamepad's D-pad and its left stick move a selection among them by
// their place on screen (a held direction repeats after a pause); Enter, Space and the gamepad's A
// press the selected one; Escape (the Android back key) and the gamepad's B press the menu's
// `cancel` button. Nothing is selected until the first direction, which picks the widget nearest
// the screen's centre; using the mouse or a finger drops the selection. A canvas with `navigation`
// off keeps its arrows for the game, though its cancel button still answers Escape.
class MenuNavigator {
 public:
  // A held direction moves again after the delay, then at every interval (real seconds).
  static constexpr float kRepeatDelay = 0.4f;
  static constexpr float kRepeatInterval = 0.15f;
  // How far the left stick must lean, along its main axis, to count as a direction.
  static constexpr float kStickLean = 0.5f;

  explicit MenuNavigator(World& world) : world_(world) {}

  // Once a frame, after the pointers; `pointerUsed` when the mouse or a finger did anything.
  void Update(bool pointerUsed);
  Selectable* selected() const { return selected_.get(); }

 private:
  enum class Direction { Left, Right, Up, Down };
  struct Menu {
    Canvas* canvas = nullptr;
    std::vector<Selectable*> widgets;  // back to front
  };

  Menu TopmostMenu() const;
  // The direction to move in this frame: a fresh press at once, a held one as it repeats.
  std::optional<Direction> DirectionThisFrame(const Input& input);
  void Move(Direction direction, const std::vector<Selectable*>& widgets);
  Selectable* NearestToCentre(const std::vector<Selectable*>& widgets) const;
  void Select(Selectable* widget);

  World& world_;
  Ref<Selectable> selected_;
  std::optional<Direction> held_;
  float repeatIn_ = 0;
};

}  // namespace grombolt

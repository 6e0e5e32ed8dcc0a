#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/math/Vector2.h"
#include "media/ui/RectTransform.h"

namespace grombolt {

class ComponentKind;
class Graphic;

// One graphic to draw, in order, with the screen rectangle its masks clip it to.
struct CanvasItem {
  Graphic* graphic = nullptr;
  Rect screenRect;
  std::optional<Rect> clip;
  // Drawn flipped left to right: a negative horizontal scale on its way down from the canvas.
  bool mirrored = false;
};

// A screen overlay laid out for `referenceResolution` and scaled to the screen, blending between
// fitting the width (`matchWidthOrHeight` 0) and the height (1). Its object sits at the screen's
// centre with the scale factor as its scale, so world positions under it are screen pixels.
class Canvas : public Component {
 public:
  static void Describe(ComponentKind& kind);
  // Active, enabled canvases, lowest sorting order first.
  static std::vector<Canvas*> InDrawOrder(const World& world);

  float scaleFactor() const { return scaleFactor_; }
  // The canvas rectangle in canvas units.
  Vector2 size() const { return size_; }
  // Places the canvas on a screen of this size and lays out every rectangle under it.
  void Layout(int screenWidth, int screenHeight);
  // Its graphics, back to front, as last laid out.
  std::vector<CanvasItem> Items() const;

  Vector2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;
  // Whether the arrow keys and the gamepad move a selection among its widgets while it is the
  // topmost canvas with any. Off for a screen whose arrows mean something else (driving a tank).
  bool navigation = true;

 private:
  void Collect(const Transform& node, std::optional<Rect> clip, std::vector<CanvasItem>& items) const;

  float scaleFactor_ = 1;
  Vector2 size_{1920, 1080};
};

}  // namespace grombolt

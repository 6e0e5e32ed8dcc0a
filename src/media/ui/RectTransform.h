#pragma once

#include "engine/Component.h"
#include "engine/math/Vector2.h"

namespace grombolt {

class ComponentKind;

// An axis-aligned rectangle in a parent's local space.
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

// The rectangle of a user-interface object, laid out in its parent's rectangle. The anchors are
// fractions of the parent's rectangle; `anchoredPosition` places the pivot relative to the point
// between the anchors; the size is the anchors' span plus `sizeDelta`. The object's transform
// carries the result: its local position is the pivot in the parent's space, so the world position
// of anything on a screen canvas is in screen pixels. Moving the transform moves the rectangle.
class RectTransform : public Component {
 public:
  static void Describe(ComponentKind& kind);

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  void SetAnchoredPosition(Vector2 position);
  // The rectangle in this object's own space, around its pivot.
  Rect rect() const;
  Vector2 size() const { return {rect().width, rect().height}; }
  // The rectangle in screen pixels (the bounds of its four corners in world space).
  Rect screenRect() const;
  // Lays this rectangle and its descendants out in `parentSize`, whose pivot is `parentPivot`.
  void Layout(Vector2 parentSize, Vector2 parentPivot);
  void Created() override;

 private:
  Vector2 AnchorReference(Vector2 parentSize, Vector2 parentPivot) const;
  void AdoptMovedTransform(Vector2 reference);

  Vector2 parentSize_{0, 0};
  Vector2 parentPivot_{0.5f, 0.5f};
  Vector3 placed_;
  bool laidOut_ = false;
};

}  // namespace grombolt

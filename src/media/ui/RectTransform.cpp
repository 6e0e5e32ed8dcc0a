/*
 * Computes a widget's rectangle from its anchors, pivot and size, and writes its position to the
 * transform, parents before children. Layout remembers the parent's size and the position it
 * wrote; the next pass compares the transform with that position to notice a move made by other
 * code.
 */
#include "media/ui/RectTransform.h"

#include <algorithm>

#include "engine/ComponentKind.h"
#include "engine/Object.h"

namespace grombolt {

void RectTransform::Describe(ComponentKind& kind) {
  kind.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::Created() { placed_ = transform().localPosition(); }

// Uses the parent size from the last Layout. With a parent 800 wide, anchors 0.25 to 0.75 and a
// size delta of 20, the width is 400 + 20 = 420, and a pivot of 0.5 puts x at -210.
Rect RectTransform::rect() const {
  Vector2 span{parentSize_.x * (anchorMax.x - anchorMin.x), parentSize_.y * (anchorMax.y - anchorMin.y)};
  Vector2 size = span + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::screenRect() const {
  Rect local = rect();
  Vector3 a = transform().TransformPoint({local.x, local.y, 0});
  Vector3 b = transform().TransformPoint({local.x + local.width, local.y + local.height, 0});
  // A negative scale swaps the corners; taking the smaller and larger keeps width and height from
  // going negative.
  float x0 = std::min(a.x, b.x);
  float y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

// For a parent 800 wide with pivot 0.5 the left edge is -400; anchors 0 to 1 and an own pivot of
// 0.25 give -400 + 200 = -200.
Vector2 RectTransform::AnchorReference(Vector2 parentSize, Vector2 parentPivot) const {
  Vector2 parentMin{-parentPivot.x * parentSize.x, -parentPivot.y * parentSize.y};
  Vector2 anchorAtPivot{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
                        anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
  return {parentMin.x + parentSize.x * anchorAtPivot.x, parentMin.y + parentSize.y * anchorAtPivot.y};
}

// Game code may move a widget through its transform (a joystick knob follows the finger); the
// anchored position then follows the transform instead of the other way round.
void RectTransform::AdoptMovedTransform(Vector2 reference) {
  Vector3 local = transform().localPosition();
  // Before the first layout the transform holds no laid-out position, so the anchored position
  // from content stands.
  if (laidOut_ && !(local == placed_)) anchoredPosition = Vector2{local.x, local.y} - reference;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  anchoredPosition = position;
  Vector2 reference = AnchorReference(parentSize_, parentPivot_);
  // Recording the position as placed keeps the next Layout from taking this for an outside move.
  placed_ = {reference.x + position.x, reference.y + position.y, transform().localPosition().z};
  transform().SetLocalPosition(placed_);
}

void RectTransform::Layout(Vector2 parentSize, Vector2 parentPivot) {
  Vector2 reference = AnchorReference(parentSize, parentPivot);
  // Must run before the stored parent size and pivot change, since the transform's present
  // position was set against the old ones.
  AdoptMovedTransform(AnchorReference(parentSize_, parentPivot_));
  parentSize_ = parentSize;
  parentPivot_ = parentPivot;
  laidOut_ = true;
  placed_ = {reference.x + anchoredPosition.x, reference.y + anchoredPosition.y, transform().localPosition().z};
  transform().SetLocalPosition(placed_);
  // Taken after the new parent size is stored, because rect() reads it. Children are then laid out
  // in this size.
  Rect own = rect();
  for (Transform* child : transform().children()) {
    if (auto* childRect = child->object().GetComponent<RectTransform>()) childRect->Layout({own.width, own.height}, pivot);
  }
}

}  // namespace grombolt

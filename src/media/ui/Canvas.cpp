/*
 * Scales canvases to the screen and flattens their object trees into lists of graphics. Layout
 * works out the scale and the canvas size, then lays out the rectangles below; Items walks the
 * same tree afterwards and reads the resulting screen rectangles, so it needs a Layout first.
 * Masks narrow a clip rectangle that is handed down the walk.
 */
#include "media/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentKind.h"
#include "engine/World.h"
#include "engine/math/MathUtil.h"
#include "media/ui/Graphic.h"
#include "media/ui/Mask.h"

namespace grombolt {
namespace {

// No clip means unlimited, so the first mask's rectangle is taken whole. Rectangles that don't
// meet give a width or height of 0, never a negative one.
std::optional<Rect> Intersect(std::optional<Rect> clip, const Rect& r) {
  if (!clip) return r;
  float x0 = std::max(clip->x, r.x);
  float y0 = std::max(clip->y, r.y);
  float x1 = std::min(clip->x + clip->width, r.x + r.width);
  float y1 = std::min(clip->y + clip->height, r.y + r.height);
  return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

void Canvas::Describe(ComponentKind& kind) {
  kind.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("navigation", &Canvas::navigation);
}

std::vector<Canvas*> Canvas::InDrawOrder(const World& world) {
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : world.FindAll<Canvas>()) {
    if (canvas->isEnabled()) canvases.push_back(canvas);
  }
  // A stable sort keeps canvases with equal sorting orders in the order FindAll gave them.
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

void Canvas::Layout(int screenWidth, int screenHeight) {
  auto w = static_cast<float>(screenWidth);
  auto h = static_cast<float>(screenHeight);
  // Blending the two fits in log space keeps the scale symmetric between wide and tall screens.
  float logWidth = std::log2(w / std::max(referenceResolution.x, 1.0f));
  float logHeight = std::log2(h / std::max(referenceResolution.y, 1.0f));
  // With a reference of 1920 by 1080 on a 3840 by 1080 screen the logs are 1 and 0; a match of 0.5
  // gives 2^0.5, a scale of about 1.41 and a canvas of about 2715 by 764 units.
  scaleFactor_ = std::exp2(logWidth + (logHeight - logWidth) * Clamp01(matchWidthOrHeight));
  size_ = {w / scaleFactor_, h / scaleFactor_};
  transform().SetPosition({w * 0.5f, h * 0.5f, 0});
  transform().SetLocalScale({scaleFactor_, scaleFactor_, scaleFactor_});
  if (auto* own = GetComponent<RectTransform>()) {
    own->anchorMin = own->anchorMax = own->pivot = {0.5f, 0.5f};
    own->sizeDelta = size_;
  }
  for (Transform* child : transform().children()) {
    if (auto* rect = child->object().GetComponent<RectTransform>()) rect->Layout(size_, {0.5f, 0.5f});
  }
}

std::vector<CanvasItem> Canvas::Items() const {
  std::vector<CanvasItem> items;
  Collect(transform(), std::nullopt, items);
  return items;
}

void Canvas::Collect(const Transform& node, std::optional<Rect> clip, std::vector<CanvasItem>& items) const {
  const Object& object = node.object();
  // An inactive object hides its whole subtree, while a disabled graphic below hides only itself.
  if (!object.activeInHierarchy()) return;
  auto* rect = object.GetComponent<RectTransform>();
  auto* mask = object.GetComponent<Mask>();
  bool masking = rect && mask && mask->isEnabled();
  auto* graphic = object.GetComponent<Graphic>();
  if (rect && graphic && graphic->isEnabled() && (!masking || mask->showMaskGraphic)) {
    items.push_back({graphic, rect->screenRect(), clip, node.lossyScale().x < 0});
  }
  // A mask clips only what is under it; its own graphic was added with the outer clip. Adding a
  // node before its children puts the children in front.
  std::optional<Rect> childClip = masking ? Intersect(clip, rect->screenRect()) : clip;
  for (const Transform* child : node.children()) Collect(*child, childClip, items);
}

}  // namespace grombolt

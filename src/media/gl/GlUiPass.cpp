/*
 * Draws the user interface with one shader and one shared quad. Draw sets the GL state, then walks
 * the canvases in order and hands each item to DrawItem, which sets the clip and passes it on to
 * DrawImage or DrawText. Each of these sets the uniforms it needs and ends in DrawQuad. Uniforms
 * keep their values between quads, so the code relies on a resting state of no outline and no
 * mirroring, which whoever changes it restores. Textures come from GlTextures and may be created
 * in the middle of the pass.
 */
#include "media/gl/GlUiPass.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/World.h"
#include "media/gl/GlShaders.h"
#include "media/ui/Canvas.h"
#include "media/ui/EventSystem.h"
#include "media/ui/Image.h"
#include "media/ui/Selectable.h"
#include "media/ui/Text.h"

namespace grombolt {
namespace {

void SetColor(GLint location, Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

// An empty text gives no lines and a closing newline adds none, but a blank line in the middle is
// kept: "a", a blank and "b" make three.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Where a block of `width` by `height` sits in `area` for an alignment: fractions along x and y.
Vector2 AlignmentFractions(TextAnchor anchor) {
  // Relies on anchors numbered row by row from the top left, three to a row. Index 5 is column 2
  // of row 1, giving x = 1 and y = 0.5; y is 1 for the top row because screen y grows upwards.
  auto index = static_cast<int>(anchor);
  return {static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f};
}

// The selection frame: a bright line with a dark rim outside it, so it shows on snow as on lava,
// a little way out from the widget; in canvas units.
// A text's rim in canvas units, and never thinner than two pixels on a small screen.
constexpr float kTextOutlineWidth = 3;
constexpr float kTextOutlineLeast = 2;

constexpr float kFrameGap = 9;
constexpr float kFrameCorner = 24;
constexpr float kRimWidth = 5;
constexpr Color kFrameColor{1, 0.88f, 0.3f, 1};
constexpr Color kRimColor{0.04f, 0.04f, 0.07f, 0.6f};
// It breathes gently so the eye finds it.
constexpr float kPulsePerSecond = 5;
constexpr float kPulseDepth = 0.25f;

// The search starts at the widget itself and stops at the nearest canvas above it; null when there
// is none.
const Canvas* CanvasOf(const Selectable& widget) {
  for (const Transform* t = &widget.transform(); t; t = t->parent()) {
    if (const auto* canvas = t->object().GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

Rect Grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

}  // namespace

GlUiPass::GlUiPass(GlTextures& textures, const GlMesh& quad)
    : textures_(textures), quad_(quad), shader_(GlShaders::kScreenVertex, GlShaders::kScreenFragment) {}

// Leaves depth testing and culling off and blending on, so a pass that runs afterwards must set
// what it needs.
int GlUiPass::Draw(const World& world, int screenWidth, int screenHeight) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors, so the target gathers coverage instead of having the source alpha
  // multiplied by itself.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader_.Use();
  glUniform2f(shader_.Uniform("uScreen"), static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  glUniform1i(shader_.Uniform("uTexture"), 0);
  SetOutline({}, 0);
  glActiveTexture(GL_TEXTURE0);
  auto* events = world.FindSystem<EventSystem>();
  const Selectable* selected = events ? events->selected() : nullptr;
  int calls = 0;
  for (Canvas* canvas : Canvas::InDrawOrder(world)) {
    for (const CanvasItem& item : canvas->Items()) calls += DrawItem(item, canvas->scaleFactor());
    // Drawn straight after its own canvas, so a canvas later in the order still covers the frame.
    if (selected && CanvasOf(*selected) == canvas) {
      calls += DrawSelectionFrame(*selected, canvas->scaleFactor(), world.time().unscaledTime());
    }
  }
  // A clip left on by the last item would also cut later drawing and clears.
  glDisable(GL_SCISSOR_TEST);
  return calls;
}

int GlUiPass::DrawItem(const CanvasItem& item, float scale) {
  if (item.clip) {
    // An item masked away entirely costs no draw call, and glScissor is spared a negative size,
    // which GL rejects.
    if (item.clip->width <= 0 || item.clip->height <= 0) return 0;
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(std::floor(item.clip->x)), static_cast<GLint>(std::floor(item.clip->y)),
              static_cast<GLsizei>(std::ceil(item.clip->width)), static_cast<GLsizei>(std::ceil(item.clip->height)));
  } else {
    // The scissor state carries over from the item before, so an unclipped item has to switch it
    // off.
    glDisable(GL_SCISSOR_TEST);
  }
  if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
    DrawImage(*image, item);
    return 1;
  }
  if (auto* text = dynamic_cast<const Text*>(item.graphic)) return DrawText(*text, item, scale);
  return 0;
}

void GlUiPass::DrawImage(const Image& image, const CanvasItem& item) {
  SetColor(shader_.Uniform("uColor"), image.drawColor());
  glUniform1i(shader_.Uniform("uFillMethod"), static_cast<int>(image.fillMethod));
  glUniform1f(shader_.Uniform("uFillAmount"), image.fillAmount);
  glUniform1i(shader_.Uniform("uFillOrigin"), image.fillOrigin);
  glUniform1f(shader_.Uniform("uClockwise"), image.fillClockwise ? 1.0f : 0.0f);
  const Rect& r = item.screenRect;
  // Corners as wide as their share of the shorter side, so they stay round on long buttons.
  float slice = image.slice >= 0 ? std::min(image.slice, 0.5f) : GlTextures::SliceBorder(image.sprite);
  // A negative image.slice takes the sprite's own border, and the cap of 0.5 keeps opposite
  // corners from overlapping. A RoundedRect of 200 by 40 pixels gets borders of 0.25 * 40 = 10
  // pixels.
  SetSlice(slice * std::min(r.width, r.height), slice);
  glUniform1f(shader_.Uniform("uMirror"), item.mirrored ? 1.0f : 0.0f);
  DrawQuad(r.x, r.y, r.width, r.height, textures_.Sprite(image.sprite));
  // Text and the selection frame do not set this uniform, so it must not stay on.
  glUniform1f(shader_.Uniform("uMirror"), 0.0f);
}

int GlUiPass::DrawText(const Text& text, const CanvasItem& item, float scale) {
  SetColor(shader_.Uniform("uColor"), text.drawColor());
  // The image drawn before may have left a fill or a slice behind.
  glUniform1i(shader_.Uniform("uFillMethod"), 0);
  SetSlice(0, 0);
  // Rendered at the size it shows, so glyphs stay sharp on every screen.
  int pixelHeight = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale));
  // At a scale of 1.5 the rim is round(4.5) = 5 pixels; at 0.4 it would round to 1 and is raised
  // to 2.
  float rim = text.outline.a > 0 ? std::max(kTextOutlineLeast, std::round(kTextOutlineWidth * scale)) : 0;
  SetOutline(text.outline, rim);
  auto lines = Lines(text.text);
  float lineHeight = static_cast<float>(pixelHeight) * 1.15f;
  float blockHeight = lineHeight * static_cast<float>(lines.size());
  Vector2 align = AlignmentFractions(text.alignment);
  const Rect& r = item.screenRect;
  // The upper edge of the block. Alignment 1 puts it at the top of the rectangle and 0 rests the
  // block on the bottom; a block taller than its rectangle spills over the side away from its
  // alignment, or both when centred.
  float top = r.y + blockHeight + (r.height - blockHeight) * align.y;
  int calls = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    GlText line = textures_.Text(lines[i], pixelHeight, text.bold, text.font);
    // A blank or unrenderable line draws nothing but keeps its slot, since y is worked out from i.
    if (!line.texture) continue;
    auto w = static_cast<float>(line.width);
    auto h = static_cast<float>(line.height);
    float x = std::round(r.x + (r.width - w) * align.x);
    // Each line is centred in its slot, then rounded to whole pixels so filtering does not blur
    // the glyphs.
    float y = std::round(top - lineHeight * static_cast<float>(i + 1) + (lineHeight - h) * 0.5f);
    // The quad grows by the rim on every side to leave room for the outline.
    DrawQuad(x - rim, y - rim, w + 2 * rim, h + 2 * rim, line.texture);
    ++calls;
  }
  SetOutline({}, 0);
  return calls;
}

int GlUiPass::DrawSelectionFrame(const Selectable& selected, float scale, float seconds) {
  auto* rect = selected.GetComponent<RectTransform>();
  if (!rect) return 0;
  // The frame lies outside the widget, so the mask of the last item must not cut it.
  glDisable(GL_SCISSOR_TEST);
  glUniform1i(shader_.Uniform("uFillMethod"), 0);
  GLuint frame = textures_.Sprite("RoundedFrame");
  float slice = GlTextures::SliceBorder("RoundedFrame");
  Rect r = rect->screenRect();
  Color bright = kFrameColor;
  // Alpha swings between 0.75 and 1. The sine takes radians, so a rate of 5 gives one breath in
  // about 1.26 seconds.
  bright.a *= 1 - kPulseDepth * (0.5f + 0.5f * std::sin(seconds * kPulsePerSecond));
  SetColor(shader_.Uniform("uColor"), kRimColor);
  SetSlice((kFrameCorner + kRimWidth) * scale, slice);
  // The rim goes first and reaches 14 units out at scale 1; the bright line, 9 units out, is then
  // drawn over it.
  Rect rim = Grown(r, (kFrameGap + kRimWidth) * scale);
  DrawQuad(rim.x, rim.y, rim.width, rim.height, frame);
  SetColor(shader_.Uniform("uColor"), bright);
  SetSlice(kFrameCorner * scale, slice);
  Rect line = Grown(r, kFrameGap * scale);
  DrawQuad(line.x, line.y, line.width, line.height, frame);
  return 2;
}

// The first value is the corner's width on screen in pixels, the second its share of the texture;
// both 0 when nothing is sliced.
void GlUiPass::SetSlice(float borderPixels, float textureBorder) const {
  glUniform1f(shader_.Uniform("uBorder"), borderPixels);
  glUniform1f(shader_.Uniform("uTextureBorder"), textureBorder);
}

void GlUiPass::SetOutline(Color color, float pixels) const {
  SetColor(shader_.Uniform("uOutline"), color);
  glUniform1f(shader_.Uniform("uOutlinePixels"), pixels);
}

// The other uniforms must be set before this call. The one instance is left at its defaults, as
// uRect carries the place and size.
void GlUiPass::DrawQuad(float x, float y, float width, float height, GLuint texture) const {
  glUniform4f(shader_.Uniform("uRect"), x, y, width, height);
  glBindTexture(GL_TEXTURE_2D, texture);
  quad_.DrawInstances({MeshInstance{}});
}

}  // namespace grombolt

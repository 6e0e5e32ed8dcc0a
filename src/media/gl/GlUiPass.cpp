#include "media/gl/GlUiPass.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/World.h"
#include "media/gl/GlShaders.h"
#include "media/ui/Canvas.h"
#include "media/ui/Image.h"
#include "media/ui/Text.h"

namespace grombolt {
namespace {

void SetColor(GLint location, Color c) { glUniform4f(location, c.r, c.g, c.b, c.a); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Where a block of `width` by `height` sits in `area` for an alignment: fractions along x and y.
Vector2 AlignmentFractions(TextAnchor anchor) {
  auto index = static_cast<int>(anchor);
  return {static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f};
}

}  // namespace

GlUiPass::GlUiPass(GlTextures& textures, const GlMesh& quad)
    : textures_(textures), quad_(quad), shader_(GlShaders::kScreenVertex, GlShaders::kScreenFragment) {}

int GlUiPass::Draw(const World& world, int screenWidth, int screenHeight) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  shader_.Use();
  glUniform2f(shader_.Uniform("uScreen"), static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  glUniform1i(shader_.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  int calls = 0;
  for (Canvas* canvas : Canvas::InDrawOrder(world)) {
    for (const CanvasItem& item : canvas->Items()) calls += DrawItem(item, canvas->scaleFactor());
  }
  glDisable(GL_SCISSOR_TEST);
  return calls;
}

int GlUiPass::DrawItem(const CanvasItem& item, float scale) {
  if (item.clip) {
    if (item.clip->width <= 0 || item.clip->height <= 0) return 0;
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(std::floor(item.clip->x)), static_cast<GLint>(std::floor(item.clip->y)),
              static_cast<GLsizei>(std::ceil(item.clip->width)), static_cast<GLsizei>(std::ceil(item.clip->height)));
  } else {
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
  float slice = GlTextures::SliceBorder(image.sprite);
  SetSlice(slice * std::min(r.width, r.height), slice);
  DrawQuad(r.x, r.y, r.width, r.height, textures_.Sprite(image.sprite));
}

int GlUiPass::DrawText(const Text& text, const CanvasItem& item, float scale) {
  SetColor(shader_.Uniform("uColor"), text.drawColor());
  glUniform1i(shader_.Uniform("uFillMethod"), 0);
  SetSlice(0, 0);
  // Rendered at the size it shows, so glyphs stay sharp on every screen.
  int pixelHeight = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale));
  auto lines = Lines(text.text);
  float lineHeight = static_cast<float>(pixelHeight) * 1.15f;
  float blockHeight = lineHeight * static_cast<float>(lines.size());
  Vector2 align = AlignmentFractions(text.alignment);
  const Rect& r = item.screenRect;
  float top = r.y + blockHeight + (r.height - blockHeight) * align.y;
  int calls = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    GlText line = textures_.Text(lines[i], pixelHeight, text.bold, text.font);
    if (!line.texture) continue;
    auto w = static_cast<float>(line.width);
    auto h = static_cast<float>(line.height);
    float x = std::round(r.x + (r.width - w) * align.x);
    float y = std::round(top - lineHeight * static_cast<float>(i + 1) + (lineHeight - h) * 0.5f);
    DrawQuad(x, y, w, h, line.texture);
    ++calls;
  }
  return calls;
}

void GlUiPass::SetSlice(float borderPixels, float textureBorder) const {
  glUniform1f(shader_.Uniform("uBorder"), borderPixels);
  glUniform1f(shader_.Uniform("uTextureBorder"), textureBorder);
}

void GlUiPass::DrawQuad(float x, float y, float width, float height, GLuint texture) const {
  glUniform4f(shader_.Uniform("uRect"), x, y, width, height);
  glBindTexture(GL_TEXTURE_2D, texture);
  quad_.DrawInstances({MeshInstance{}});
}

}  // namespace grombolt

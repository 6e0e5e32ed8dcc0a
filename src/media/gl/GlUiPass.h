#pragma once

#include "media/gl/GlMesh.h"
#include "media/gl/GlShader.h"
#include "media/gl/GlTextures.h"

namespace grombolt {

class Canvas;
class Image;
class Selectable;
class Text;
struct CanvasItem;
class World;

// Draws every canvas over the scene, back to front, clipped by masks, with a frame around the
// widget the keyboard or gamepad has selected.
class GlUiPass {
 public:
  GlUiPass(GlTextures& textures, const GlMesh& quad);

  // Returns the number of draw calls made.
  int Draw(const World& world, int screenWidth, int screenHeight);

 private:
  int DrawItem(const CanvasItem& item, float scale);
  void DrawImage(const Image& image, const CanvasItem& item);
  int DrawText(const Text& text, const CanvasItem& item, float scale);
  int DrawSelectionFrame(const Selectable& selected, float scale, float seconds);
  void SetSlice(float borderPixels, float textureBorder) const;
  void DrawQuad(float x, float y, float width, float height, GLuint texture) const;
  // Everything but text draws without a rim.
  void SetOutline(Color color, float pixels) const;

  GlTextures& textures_;
  const GlMesh& quad_;
  GlShader shader_;
};

}  // namespace grombolt

#pragma once

#include <epoxy/gl.h>

namespace grombolt {

// A picture drawn off screen, multisampled or smaller than the window, and copied into the window
// (enlarged in square blocks when smaller); with neither the window's own buffer is drawn
// directly. Follows size, scale and sample changes between frames.
class GlFramebuffer {
 public:
  GlFramebuffer() = default;
  ~GlFramebuffer() { Release(); }
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;

  // `scale` below 1 draws fewer pixels, then without multisampling: a multisampled picture
  // cannot be enlarged as it is copied.
  void Bind(int width, int height, int samples, float scale = 1);
  // Copies the picture into the window's buffer, which is bound afterwards.
  void Resolve() const;
  int drawnWidth() const { return framebuffer_ ? drawnWidth_ : width_; }
  int drawnHeight() const { return framebuffer_ ? drawnHeight_ : height_; }

 private:
  void Create();
  void Release();

  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  int drawnWidth_ = 0;
  int drawnHeight_ = 0;
};

}  // namespace grombolt

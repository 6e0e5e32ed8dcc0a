#pragma once

#include <epoxy/gl.h>

namespace grombolt {

// A multisampled picture drawn off screen and resolved into the window; with no samples the
// window's own buffer is drawn directly. Follows size and sample changes between frames.
class GlFramebuffer {
 public:
  GlFramebuffer() = default;
  ~GlFramebuffer() { Release(); }
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;

  void Bind(int width, int height, int samples);
  // Copies the picture into the window's buffer.
  void Resolve() const;

 private:
  void Release();

  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
};

}  // namespace grombolt

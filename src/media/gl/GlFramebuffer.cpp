/*
 * Chooses where a frame is drawn and brings it to the window: Bind, then the drawing, then
 * Resolve. The buffers are kept between frames and rebuilt when a size or the sample count
 * changes. A framebuffer_ of 0 is both GL's name for the window's buffer and the sign that nothing
 * is off screen, so binding, drawn sizes and Resolve all turn on it.
 */
#include "media/gl/GlFramebuffer.h"

#include <algorithm>
#include <cmath>

namespace grombolt {

void GlFramebuffer::Release() {
  if (!framebuffer_) return;
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
}

void GlFramebuffer::Bind(int width, int height, int samples, float scale) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  scale = std::clamp(scale, 0.1f, 1.0f);
  // At scale 0.5, 801 pixels become 400.5, rounded to 401; the minimum of 1 avoids an empty buffer
  // when the window has no size.
  int wantedWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  int wantedHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  bool smaller = wantedWidth != width || wantedHeight != height;
  samples = smaller ? 0 : std::min(samples, static_cast<int>(most));
  if (samples != samples_ || width != width_ || height != height_ || wantedWidth != drawnWidth_ ||
      wantedHeight != drawnHeight_) {
    Release();
    width_ = width;
    height_ = height;
    samples_ = samples;
    drawnWidth_ = wantedWidth;
    drawnHeight_ = wantedHeight;
    if (samples > 0 || smaller) Create();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, drawnWidth(), drawnHeight());
}

void GlFramebuffer::Create() {
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, drawnWidth_, drawnHeight_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, drawnWidth_, drawnHeight_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  // Release sets the names back to 0, so Bind goes on with the window at full size. The sizes
  // stored before Create keep it from trying again until one changes.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Release();
}

void GlFramebuffer::Resolve() const {
  if (!framebuffer_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // GL copies multisampled pictures only between equal rectangles, which holds because Bind sets
  // samples to 0 for smaller ones.
  glBlitFramebuffer(0, 0, drawnWidth_, drawnHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
}

}  // namespace grombolt

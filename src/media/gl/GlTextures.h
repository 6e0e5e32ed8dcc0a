#pragma once

#include <epoxy/gl.h>

#include <filesystem>
#include <map>
#include <string>

struct _TTF_Font;

namespace grombolt {

struct GlText {
  GLuint texture = 0;
  int width = 0;
  int height = 0;
};

// Textures by name: pictures under content/, the built-in shapes and rendered lines of text. Text
// not drawn in a frame is let go at the end of it.
class GlTextures {
 public:
  GlTextures(std::filesystem::path contentFolder, std::filesystem::path fontFolder);
  ~GlTextures();
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  // A missing or unreadable picture is logged once and drawn plain white.
  GLuint Sprite(const std::string& name);
  // How much of each side of a built-in shape is corner, kept unstretched on screen; 0 for
  // pictures and shapes that stretch as a whole.
  static float SliceBorder(const std::string& name);
  // White text on a clear background, `pixelHeight` high; empty when the font is missing.
  GlText Text(const std::string& text, int pixelHeight, bool bold, const std::string& font);
  void ReleaseUnusedText();

 private:
  struct CachedText {
    GlText text;
    bool used = false;
  };
  GLuint Load(const std::string& name);
  _TTF_Font* Font(const std::string& file, int pixelHeight);

  std::filesystem::path contentFolder_;
  std::filesystem::path fontFolder_;
  std::map<std::string, GLuint> sprites_;
  std::map<std::string, CachedText> texts_;
  std::map<std::string, _TTF_Font*> fonts_;
};

}  // namespace grombolt

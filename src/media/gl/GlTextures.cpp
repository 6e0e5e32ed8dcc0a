/*
 * Builds GL textures on first request and keeps them in maps, so a repeated request costs one
 * lookup. Sprite goes through Load to one of three sources: a single white pixel, a shape computed
 * in memory or a picture file. Text goes through Font to a rendered line, and both paths end in
 * Upload. Sprites and fonts stay until the destructor, while a text lives by its used flag, which
 * Text sets and ReleaseUnusedText clears. Making or deleting a texture needs the GL context to be
 * current.
 */
#include "media/gl/GlTextures.h"

#include <SDL2/SDL_ttf.h>
#include <stb/stb_image.h>

#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/math/MathUtil.h"

namespace grombolt {
namespace {

constexpr int kShapeSize = 128;
// The rounded corners take a fifth of each side, with their soft edge inside a quarter.
constexpr float kRoundedRectCorner = 0.2f;
constexpr float kRoundedRectSlice = 0.25f;
// The line of a rounded frame, inside the same corners.
constexpr float kRoundedFrameLine = 0.08f;

// Rows must be tightly packed at four bytes a pixel, which also meets GL's default row alignment.
// The new texture is left bound to the active unit, so a caller in the middle of drawing has to
// bind its own again.
GLuint Upload(int width, int height, const unsigned char* rgba) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The minifying filter reads the smaller levels; without them the texture would be incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return texture;
}

constexpr float kShapeEdge = 1.5f / kShapeSize;

// A rounded rectangle shrunk by `inset` on every side, its corners following.
float RoundedBoxCoverage(float x, float y, float inset) {
  // The radius shrinks with the box, so the centre of each corner stays put: with no inset half -
  // corner is 0.5 - 0.2 = 0.3, and with an inset of 0.08 it is 0.42 - 0.12 = 0.3 again.
  const float corner = kRoundedRectCorner - inset;
  float half = 0.5f - inset;
  float dx = std::max(std::fabs(x - 0.5f) - (half - corner), 0.0f);
  float dy = std::max(std::fabs(y - 0.5f) - (half - corner), 0.0f);
  // Beside a straight side one of dx and dy is 0, so one distance test serves sides and corners.
  // At (0.5, 0) dy is 0.2 and the coverage 0; it reaches 1 one kShapeEdge further in.
  return Clamp01((corner - std::hypot(dx, dy)) / kShapeEdge);
}

// Coverage of a built-in shape at a point of the unit square, with a pixel of soft edge.
float ShapeCoverage(const std::string& name, float x, float y) {
  float edge = kShapeEdge;
  float r = std::hypot(x - 0.5f, y - 0.5f);
  if (name == "Circle") return Clamp01((0.5f - r) / edge);
  // The product of two ramps leaves a band between the radii 0.38 and 0.5.
  if (name == "Ring") return Clamp01((0.5f - r) / edge) * Clamp01((r - 0.38f) / edge);
  if (name == "Puff") {
    // Smoke and fire: dense in the middle, thinning all the way out, with no edge to see.
    float t = Clamp01((0.5f - r) / 0.5f);
    return t * t * (3 - 2 * t);
  }
  if (name == "Shadow") {
    // Dark over the middle, fading smoothly to nothing at the rim.
    float t = Clamp01((0.5f - r) / 0.35f);
    // Up to a radius of 0.15 t is clamped to 1, so the middle is solid; at 0.325 t and the
    // coverage are both 0.5.
    return t * t * (3 - 2 * t);
  }
  if (name == "RoundedFrame") return RoundedBoxCoverage(x, y, 0) * (1 - RoundedBoxCoverage(x, y, kRoundedFrameLine));
  return RoundedBoxCoverage(x, y, 0);
}

GLuint MakeShape(const std::string& name) {
  // Colour is white everywhere and only alpha varies, so filtering brings no dark fringe into the
  // soft edges.
  std::vector<unsigned char> pixels(kShapeSize * kShapeSize * 4, 255);
  for (int y = 0; y < kShapeSize; ++y) {
    for (int x = 0; x < kShapeSize; ++x) {
      // Sampled at pixel centres, from 0.5/128 to 127.5/128, which keeps the shape symmetrical.
      float coverage = ShapeCoverage(name, (static_cast<float>(x) + 0.5f) / kShapeSize, (static_cast<float>(y) + 0.5f) / kShapeSize);
      pixels[static_cast<std::size_t>((y * kShapeSize + x) * 4 + 3)] = static_cast<unsigned char>(coverage * 255);
    }
  }
  return Upload(kShapeSize, kShapeSize, pixels.data());
}

// A name listed here needs its branch in ShapeCoverage, except RoundedRect, which is the
// fall-through there. A name not listed is looked for as a file.
bool IsShape(const std::string& name) {
  return name == "Circle" || name == "Ring" || name == "RoundedRect" || name == "RoundedFrame" || name == "Shadow" ||
         name == "Puff";
}

}  // namespace

GlTextures::GlTextures(std::filesystem::path contentFolder, std::filesystem::path fontFolder)
    : contentFolder_(std::move(contentFolder)), fontFolder_(std::move(fontFolder)) {
  if (TTF_Init() != 0) Log::Error(std::string("Text cannot be drawn: ") + TTF_GetError());
}

GlTextures::~GlTextures() {
  for (auto& [key, cached] : texts_) glDeleteTextures(1, &cached.text.texture);
  for (auto& [key, texture] : sprites_) glDeleteTextures(1, &texture);
  // Fonts have to be closed before TTF_Quit shuts the library down.
  for (auto& [key, font] : fonts_) {
    if (font) TTF_CloseFont(font);
  }
  TTF_Quit();
}

float GlTextures::SliceBorder(const std::string& name) {
  return name == "RoundedRect" || name == "RoundedFrame" ? kRoundedRectSlice : 0;
}

GLuint GlTextures::Sprite(const std::string& name) {
  auto found = sprites_.find(name);
  if (found != sprites_.end()) return found->second;
  GLuint texture = Load(name);
  sprites_[name] = texture;
  return texture;
}

GLuint GlTextures::Load(const std::string& name) {
  const unsigned char white[4] = {255, 255, 255, 255};
  if (name.empty()) return Upload(1, 1, white);
  if (IsShape(name)) return MakeShape(name);
  std::filesystem::path file = contentFolder_ / name;
  int width = 0;
  int height = 0;
  int channels = 0;
  // Picture files start with the top row while GL takes the bottom row first.
  stbi_set_flip_vertically_on_load(1);
  // The 4 forces RGBA output whatever the file holds, as Upload expects; `channels` only reports
  // the file's own count.
  unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    Log::Error("The picture " + file.string() + " cannot be read (" + stbi_failure_reason() + "); drawn plain");
    return Upload(1, 1, white);
  }
  GLuint texture = Upload(width, height, pixels);
  stbi_image_free(pixels);
  return texture;
}

_TTF_Font* GlTextures::Font(const std::string& file, int pixelHeight) {
  std::string key = file + "@" + std::to_string(pixelHeight);
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  std::filesystem::path path = fontFolder_ / file;
  TTF_Font* font = TTF_OpenFont(path.string().c_str(), pixelHeight);
  if (!font) Log::Error("The font " + path.string() + " cannot be opened: " + TTF_GetError());
  // A null font is stored as well, so a failed opening is logged once for each size.
  fonts_[key] = font;
  return font;
}

GlText GlTextures::Text(const std::string& text, int pixelHeight, bool bold, const std::string& font) {
  std::string file = font.empty() ? (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf") : font;
  // Clamped before the key is made, so sizes 2 and 4 share one entry.
  pixelHeight = Clamp(pixelHeight, 4, 512);
  std::string key = file + "@" + std::to_string(pixelHeight) + ":" + text;
  auto found = texts_.find(key);
  if (found != texts_.end()) {
    found->second.used = true;
    return found->second.text;
  }
  TTF_Font* ttf = Font(file, pixelHeight);
  // Nothing is cached here; the caller sees texture 0 and has nothing to draw.
  if (!ttf || text.empty()) return {};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(ttf, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return {};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(rendered);
  // Rows go bottom-up in GL; flip so the text reads upright with v growing upwards.
  std::vector<unsigned char> pixels(static_cast<std::size_t>(rgba->w * rgba->h * 4));
  for (int row = 0; row < rgba->h; ++row) {
    // A surface row may be padded, so the source steps by pitch and the copy by width. With three
    // rows, row 0 lands in place 2.
    const auto* source = static_cast<const unsigned char*>(rgba->pixels) + row * rgba->pitch;
    std::copy(source, source + rgba->w * 4, pixels.begin() + (rgba->h - 1 - row) * rgba->w * 4);
  }
  GlText made{Upload(rgba->w, rgba->h, pixels.data()), rgba->w, rgba->h};
  SDL_FreeSurface(rgba);
  texts_[key] = {made, true};
  return made;
}

// Meant to run once a frame, after drawing. A text asked for since the last call loses its mark
// but stays; if nobody asks again, the next call deletes it. A second call with no drawing between
// would empty the cache.
void GlTextures::ReleaseUnusedText() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (!it->second.used) {
      glDeleteTextures(1, &it->second.text.texture);
      it = texts_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace grombolt

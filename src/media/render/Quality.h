#pragma once

#include <array>
#include <string_view>

#include "engine/EngineSystem.h"

namespace grombolt {

class World;

// Quality levels 0 to 5, changeable while the game runs, that a player can tell apart: whether blob
// shadows are drawn, how many of each effect's particles are emitted, the multisampling of the
// picture, the resolution the world is drawn at (below 1 it is enlarged in square blocks; the
// widgets stay sharp), faceted or smooth shading, specular highlights on lit surfaces and a
// darkening of the screen's corners.
// The settings screen offers 0 ("Low"), 2 ("Medium") and 4 ("High").
class Quality : public EngineSystem {
 public:
  static constexpr int kLevels = 6;
  static constexpr int kDefaultLevel = 2;

  // The world's quality, or a default one when the world has none.
  static Quality& Of(const World& world);

  int level() const { return level_; }
  // Levels outside 0 to 5 are clamped.
  void SetLevel(int level);
  std::string_view name() const;
  bool shadows() const;
  float particleFraction() const;
  int multisampling() const;
  float resolutionScale() const;
  // Each face lit as one flat colour, so round things show their facets.
  bool flatShading() const;
  // 0 for none; the strength of the highlights.
  float specular() const;
  // 0 for none; how dark the corners get.
  float vignette() const;

 private:
  int level_ = kDefaultLevel;
};

}  // namespace grombolt

#pragma once

#include <array>
#include <string_view>

#include "engine/EngineSystem.h"

namespace grombolt {

class World;

// Quality levels 0 to 5, changeable while the game runs: whether blob shadows are drawn, how many
// of each effect's particles are emitted, and the multisampling of the picture.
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

 private:
  int level_ = kDefaultLevel;
};

}  // namespace grombolt

#pragma once

#include <deque>
#include <string>
#include <vector>

#include "game/campaign/LevelInfo.h"

namespace grombolt {

// Progress of one world: its name, its levels in order and whether it may be entered.
class WorldInfo {
 public:
  explicit WorldInfo(std::string name2);

  std::string name;
  std::vector<LevelInfo> levels;
  bool isOpen = false;

  bool operator==(const WorldInfo&) const = default;
};

// The campaign as "Levels.gd" holds it. A deque, so that a world or level handed out stays where it
// is when a world asked for by an unknown name is appended.
using WorldList = std::deque<WorldInfo>;

}  // namespace grombolt

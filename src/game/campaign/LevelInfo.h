#pragma once

#include <cstdint>
#include <string>

namespace grombolt {

// Progress of one level: its number as text ("1" to "10"), the best stars earned and whether it
// may be played. One of the records of "Levels.gd".
class LevelInfo {
 public:
  explicit LevelInfo(std::string name2);

  std::string name;
  std::int32_t countStars = 0;
  bool isOpen = false;

  bool operator==(const LevelInfo&) const = default;
};

}  // namespace grombolt

#pragma once

#include <cstddef>
#include <vector>

#include "LevelSource.h"

namespace grombolt {

// Splits the cells of one character in a map into straight runs, each built as one wall: first
// every stretch of two or more along a row, then what is left down the columns, so that a wall
// drawn either way on the map becomes as few walls as it can. A run holds at most `longest` cells.
class WallRuns {
 public:
  struct Run {
    std::size_t row = 0;
    std::size_t column = 0;
    int length = 0;
    // Along a map row, that is along world Z; else down a column, along world X.
    bool alongRow = false;
  };

  static std::vector<Run> Of(const std::vector<MapRow>& rows, char cell, int longest);

 private:
  using Taken = std::vector<std::vector<bool>>;
  static void TakeRowRuns(const std::vector<MapRow>& rows, char cell, int longest, Taken& taken, std::vector<Run>& runs);
  static void TakeColumnRuns(const std::vector<MapRow>& rows, char cell, int longest, Taken& taken, std::vector<Run>& runs);
};

}  // namespace grombolt

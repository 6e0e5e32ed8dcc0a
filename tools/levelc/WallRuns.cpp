/*
 * Two passes share one grid of taken flags, and the row pass must go first: the column pass
 * accepts even single cells, so it would leave nothing to join along rows. The grid's width comes
 * from the first row, so the rows must be equally wide. `longest` must be at least 1, because both
 * passes advance by it.
 */
#include "WallRuns.h"

#include <algorithm>

namespace grombolt {

std::vector<WallRuns::Run> WallRuns::Of(const std::vector<MapRow>& rows, char cell, int longest) {
  Taken taken(rows.size(), std::vector<bool>(rows.empty() ? 0 : rows.front().cells.size(), false));
  std::vector<Run> runs;
  TakeRowRuns(rows, cell, longest, taken, runs);
  TakeColumnRuns(rows, cell, longest, taken, runs);
  return runs;
}

void WallRuns::TakeRowRuns(const std::vector<MapRow>& rows, char cell, int longest, Taken& taken, std::vector<Run>& runs) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string& cells = rows[r].cells;
    std::size_t c = 0;
    while (c < cells.size()) {
      std::size_t end = c;
      while (end < cells.size() && cells[end] == cell) ++end;
      // A lone cell stays unmarked, for the column pass to pick up.
      if (end - c >= 2) {
        // A stretch of 7 with `longest` 3 yields lengths 3, 3 and 1.
        for (std::size_t start = c; start < end; start += static_cast<std::size_t>(longest)) {
          int length = static_cast<int>(std::min(end - start, static_cast<std::size_t>(longest)));
          runs.push_back({r, start, length, true});
        }
        for (std::size_t i = c; i < end; ++i) taken[r][i] = true;
      }
      // Without a match `end` equals `c`, so step one cell on or the loop would stall.
      c = end == c ? c + 1 : end;
    }
  }
}

void WallRuns::TakeColumnRuns(const std::vector<MapRow>& rows, char cell, int longest, Taken& taken, std::vector<Run>& runs) {
  std::size_t width = taken.empty() ? 0 : taken.front().size();
  auto free = [&](std::size_t r, std::size_t c) { return rows[r].cells[c] == cell && !taken[r][c]; };
  for (std::size_t c = 0; c < width; ++c) {
    std::size_t r = 0;
    while (r < rows.size()) {
      if (!free(r, c)) {
        ++r;
        continue;
      }
      std::size_t end = r;
      while (end < rows.size() && free(end, c) && static_cast<int>(end - r) < longest) taken[end++][c] = true;
      runs.push_back({r, c, static_cast<int>(end - r), false});
      r = end;
    }
  }
}

}  // namespace grombolt

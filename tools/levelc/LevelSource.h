#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LevelError.h"

namespace grombolt {

// A header value with the place it was written, for errors about what it names.
struct HeaderValue {
  std::string text;
  SourceSpot spot;
};

// The limits of the follow camera, as its fields name them.
struct CameraLimits {
  float bTop = 0;
  float bBottom = 0;
  float bLeft = 0;
  float bRight = 0;
};

// One row of the map as written, with its line in the file.
struct MapRow {
  std::string cells;
  int line = 0;
};

// A level source as written: the header's settings and the map, checked for form (known keys,
// required keys present, numbers that are numbers, a rectangular map) but not for meaning.
struct LevelSource {
  static constexpr std::string_view kMapKey = "map";

  // Throws LevelError; `file` names the source in errors.
  static LevelSource Parse(std::string_view text, const std::string& file);

  std::string file;
  HeaderValue world;
  HeaderValue hero;
  std::uint64_t seed = 0;
  // The player's tank's full health, when the level sets it: how forgiving the level's stars are.
  std::optional<int> health;
  SourceSpot healthSpot;
  std::optional<CameraLimits> camera;
  // A co-op arena: two player starts, the tanks of the room's two players.
  bool coop = false;
  // The files of objects put in as they are, in order.
  std::vector<HeaderValue> objects;
  // Empty unless the header names them: the builder then takes the world's own tiles.
  std::vector<HeaderValue> solidTiles;
  std::vector<HeaderValue> breakableTiles;
  std::vector<MapRow> rows;
  int mapLine = 0;

  SourceSpot CellSpot(std::size_t row, std::size_t column) const {
    return {rows[row].line, static_cast<int>(column) + 1};
  }
};

}  // namespace grombolt

#pragma once

#include <cstdint>
#include <map>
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

  // The pieces between any of `separators`, trimmed of spaces, each with its own column; empty
  // pieces are left out.
  std::vector<HeaderValue> Split(std::string_view separators) const;
  // None when the text is not all one number.
  std::optional<float> Number() const;
  std::optional<std::uint64_t> Whole() const;
};

// One kind of enemy a spawner releases: its template (the name the room creates it by), its
// weight in the choice of kind and the seconds until the next spawn after it.
struct SpawnerEnemy {
  HeaderValue kind;
  int chance = 0;
  float delay = 0;
};

// A "spawner g: …" line: the enemies of the spawner on the map's cell 'g', and what it changes of
// the spawner template's own values.
struct SpawnerLine {
  char letter = 0;
  SourceSpot spot;
  std::vector<SpawnerEnemy> enemies;
  std::optional<int> maxEnemies;
  std::optional<int> health;
  std::optional<float> firstSpawnDelay;
};

// One entry of the "weapons:" line, the weapon crates' table: the weapon type by name, its weight,
// its reload slots and its reload time.
struct WeaponChoice {
  HeaderValue type;
  int chance = 0;
  int slots = 0;
  float reload = 0;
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
  // The wave spawners' lines by their letters, and the weapon crates' table (none: the crate's own).
  std::map<char, SpawnerLine> spawners;
  std::vector<WeaponChoice> weapons;
  SourceSpot weaponsSpot;
  std::vector<MapRow> rows;
  int mapLine = 0;

  SourceSpot CellSpot(std::size_t row, std::size_t column) const {
    return {rows[row].line, static_cast<int>(column) + 1};
  }
};

}  // namespace grombolt

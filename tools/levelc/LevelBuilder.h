#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "CellLegend.h"
#include "LevelSource.h"
#include "WallRuns.h"
#include "game/arena/LevelObject.h"
#include "platform/engine.h"

namespace grombolt {

// Turns a parsed level source into the objects of its scene: the walls (laid out by Wall and
// TileElement), the floor (its texture repeat by TilingScaler), everything the map places, the
// teleport pairs and gates linked, the player's tank, the objects the header includes and the
// camera's limits. Every choice of chance comes from a generator seeded by the header, so the
// same source always builds the same scene. Throws LevelError naming the line and column.
class LevelBuilder {
 public:
  static constexpr float kCellSize = 2;
  static constexpr const char* kHeroName = "HeroTank";
  // A co-op arena's tanks, in the order the room hands them out, with their network views' ids.
  static constexpr const char* kCoopHeroNames[] = {"HeroTank", "HeroTank2"};
  static constexpr int kCoopHeroViewIds[] = {2, 3};
  // Every other networked object the map places takes the next id from here, in reading order; the
  // ids from 100 on are the room's, for what it makes at run time.
  static constexpr int kFirstPlacedViewId = 10;
  static constexpr int kLastPlacedViewId = 99;
  // A spawner is named by its letter ("SpawnCoop-g"), so that the chain's references read plainly.
  static constexpr const char* kSpawnerName = "SpawnCoop-";
  static constexpr const char* kSpawnerKind = "SpawnCoop";
  // Cells of open ground a spawner needs on each side: its pads lie 2.3 cells out, and an enemy on one
  // is over a cell wide.
  static constexpr int kSpawnerReach = 3;
  static constexpr const char* kWeaponKind = "Weapon";
  static constexpr const char* kExchangerKind = "MessageExchanger";
  static constexpr const char* kWorlds[] = {"Desert", "Lava", "Snow", "Factory", "Grass", "Island", "Pier"};
  // Where each world keeps its tiles, liquid, props and look.
  static constexpr const char* kWorldFolder = "Arena/Worlds/";

  // `world` holds the game's templates; `levelFolder` is where the source's included files are.
  LevelBuilder(World& world, const LevelSource& source, std::filesystem::path levelFolder);

  nlohmann::json Build();

  // The centre of a map cell on the floor: rows run down the screen along +X, columns to the
  // right along +Z, and the map is centred on the origin.
  Vector3 CellCentre(std::size_t row, std::size_t column) const;

 private:
  struct Placed {
    std::size_t index;
    SourceSpot spot;
  };

  [[noreturn]] void Fail(SourceSpot spot, const std::string& problem) const;
  Template Require(const std::string& path, SourceSpot spot);
  std::string FloorMaterial() const;
  std::string NextName(const std::string& kind);
  // "Arena/Worlds/<World>/<piece>" when the level's world has that piece, else empty.
  std::string WorldPiece(const std::string& piece) const;
  // The header's tiles, else the world's own set, else the arena's plain one.
  std::vector<HeaderValue> TileSet(const std::vector<HeaderValue>& named, const std::vector<std::string>& pieces) const;
  std::string PlacedTemplate(const CellLegend::Cell& cell, SourceSpot spot) const;

  void BuildWalls(char cell, const std::vector<HeaderValue>& tiles, bool underOneBox);
  void PlaceCells();
  void PlaceCell(char character, const CellLegend::Cell& cell, std::size_t row, std::size_t column);
  std::size_t PlaceTemplate(const std::string& path, const std::string& name, std::size_t row, std::size_t column);
  std::size_t PlaceGate(const std::string& path, std::size_t row, std::size_t column, SourceSpot spot);
  void LinkTeleports();
  void LinkGates();
  void NumberView(std::size_t index, const Template& placed, SourceSpot spot);
  // The spawners' waves from their header lines, each opening the next letter's when it falls.
  void LinkSpawners();
  void CheckSpawnerLines() const;
  // A spawner's pads lie beside it on all four sides: a tile that near would put its enemies in a
  // wall, or over the arena's edge.
  void CheckSpawnerRoom(char letter, std::size_t row, std::size_t column, SourceSpot spot) const;
  nlohmann::json SpawnerOverride(const SpawnerLine& line);
  // An enemy kind the room makes by its name: a template of content/resources with a NetworkView.
  void RequireNetworked(const HeaderValue& kind);
  void FillWeaponCrates();
  // The arena's MessageExchanger opens the first spawner with its "Go".
  void OpenFirstSpawnerOnGo(nlohmann::json& objects) const;
  nlohmann::json Ground(const std::string& floorMaterial) const;
  // One player start, or a co-op arena's two.
  std::size_t StartsWanted() const;
  void AddHeroes(nlohmann::json& objects);
  nlohmann::json Hero(const std::string& name, const Placed& start, nlohmann::json overrides);
  // The override that gives the player's tank the level's own full health, if it sets one.
  nlohmann::json HeroHealth(const Template& hero) const;
  nlohmann::json IncludedObjects();
  nlohmann::json ObjectsOf(const HeaderValue& named);
  void FrameCamera(nlohmann::json& objects) const;
  CameraLimits Limits() const;

  World& world_;
  const LevelSource& source_;
  std::filesystem::path levelFolder_;
  Random random_;
  std::size_t height_;
  std::size_t width_;
  nlohmann::json objects_ = nlohmann::json::array();
  std::map<std::string, int> counts_;
  // The player starts in reading order.
  std::vector<Placed> starts_;
  std::map<char, std::vector<Placed>> teleports_;
  std::map<char, std::vector<Placed>> gates_;
  std::map<char, Placed> buttons_;
  std::map<char, Placed> spawners_;
  std::vector<Placed> weaponCrates_;
  int nextViewId_ = kFirstPlacedViewId;
};

}  // namespace grombolt

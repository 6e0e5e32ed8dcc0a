#pragma once

#include <optional>
#include <string>
#include <vector>

namespace grombolt {

// What one character of a level map stands for. Letters a–f mark teleport pairs, U–Z gates and
// u–z the buttons of the gates with the same letter, g–k a co-op arena's wave spawners;
// content/levels/README.md lists the rest.
class CellLegend {
 public:
  enum class Kind { Floor, SolidTile, BreakableTile, Placed, Start, Teleport, Gate, GateButton, Spawner, WeaponCrate };

  struct Cell {
    Kind kind = Kind::Floor;
    // The template placed on the cell, for placed objects, teleports, gates and buttons.
    std::string templatePath;
    // Turned to a random heading, so that no two rocks look alike.
    bool randomYaw = false;
    // Pieces of the level's world (Arena/Worlds/<World>/<piece>) tried in order before
    // `templatePath`, so that one map character takes each world's own look.
    std::vector<std::string> worldPieces = {};
    // Networked, so only a co-op arena has it.
    bool coopOnly = false;
  };

  static constexpr char kFloor = '.';
  static constexpr char kSolidTile = '#';
  static constexpr char kBreakableTile = '+';
  static constexpr const char* kTeleportTemplate = "Arena/Teleport";
  static constexpr const char* kGateTemplate = "Arena/Gate";
  static constexpr const char* kGateButtonTemplate = "Arena/GateButton";
  static constexpr const char* kSpawnerTemplate = "Coop/SpawnCoop";
  static constexpr const char* kWeaponCrateTemplate = "Arena/WeaponCrate";
  static constexpr const char* kHealthCrateTemplate = "Healthy";

  // None for a character the legend does not know.
  static std::optional<Cell> Of(char character);
  // The gate letter a button opens ('U' for 'u').
  static char GateOfButton(char button);
};

}  // namespace grombolt

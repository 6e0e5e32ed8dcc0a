#pragma once

#include <optional>
#include <string>
#include <vector>

namespace grombolt {

// What one character of a level map stands for. Letters a–f mark teleport pairs, U–Z gates and
// u–z the buttons of the gates with the same letter; content/levels/README.md lists the rest.
class CellLegend {
 public:
  enum class Kind { Floor, SolidTile, BreakableTile, Placed, Start, Teleport, Gate, GateButton };

  struct Cell {
    Kind kind = Kind::Floor;
    // The template placed on the cell, for placed objects, teleports, gates and buttons.
    std::string templatePath;
    // Turned to a random heading, so that no two rocks look alike.
    bool randomYaw = false;
    // Pieces of the level's world (Arena/Worlds/<World>/<piece>) tried in order before
    // `templatePath`, so that one map character takes each world's own look.
    std::vector<std::string> worldPieces = {};
  };

  static constexpr char kFloor = '.';
  static constexpr char kSolidTile = '#';
  static constexpr char kBreakableTile = '+';
  static constexpr const char* kTeleportTemplate = "Arena/Teleport";
  static constexpr const char* kGateTemplate = "Arena/Gate";
  static constexpr const char* kGateButtonTemplate = "Arena/GateButton";

  // None for a character the legend does not know.
  static std::optional<Cell> Of(char character);
  // The gate letter a button opens ('U' for 'u').
  static char GateOfButton(char button);
};

}  // namespace grombolt

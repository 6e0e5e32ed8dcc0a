/*
 * Turns one map character into the cell it stands for: its kind, the template to place and how to
 * place it. Of tries the single characters and the letter ranges first and looks the rest up in a
 * table. A character found in neither gives nullopt, which the level builder reports as an error.
 */
#include "CellLegend.h"

#include <map>

#include "CoopHeaderLines.h"

namespace grombolt {
namespace {

constexpr char kRock = '*';

// None of these keys lies in a–f, g–k, U–Z or u–z. Of tests those ranges first, so an entry inside
// one would never be reached.
const std::map<char, const char*> kPlacedTemplates{
    {kRock, "Arena/Rock"},          {'o', "Arena/Barrel"},        {'^', "Shots/Mine"},
    {'t', "Tanks/Target"},        {'1', "Enemies/EnemyTank1"},  {'2', "Enemies/EnemyTank2"}, {'3', "Enemies/EnemyTank3"},
    {'E', "Enemies/EnemyTank"},   {'H', "Enemies/EnemyHiding"}, {'T', "Enemies/Turel"},      {'B', "Enemies/Boss"},
    {'D', "Enemies/Dron"},         {'M', "Enemies/EnemyHoming"},
};

constexpr char kStart = '@';
constexpr char kLiquid = '~';
constexpr char kProp = '%';
constexpr char kSecondProp = '&';
constexpr char kWeaponCrate = '$';
constexpr char kHealthCrate = '!';

}  // namespace

std::optional<CellLegend::Cell> CellLegend::Of(char character) {
  if (character == kFloor) return Cell{Kind::Floor, "", false};
  if (character == kSolidTile) return Cell{Kind::SolidTile, "", false};
  if (character == kBreakableTile) return Cell{Kind::BreakableTile, "", false};
  if (character == kStart) return Cell{Kind::Start, "", false};
  if (character >= 'a' && character <= 'f') return Cell{Kind::Teleport, kTeleportTemplate, false};
  if (character >= 'U' && character <= 'Z') return Cell{Kind::Gate, kGateTemplate, false};
  if (character >= 'u' && character <= 'z') return Cell{Kind::GateButton, kGateButtonTemplate, false};
  if (CoopHeaderLines::IsSpawnerLetter(character)) return Cell{Kind::Spawner, kSpawnerTemplate, false, {}, true};
  if (character == kWeaponCrate) return Cell{Kind::WeaponCrate, kWeaponCrateTemplate, false, {}, true};
  if (character == kHealthCrate) return Cell{Kind::Placed, kHealthCrateTemplate, false, {}, true};
  if (character == kLiquid) return Cell{Kind::Placed, "Arena/Water", false, {"Liquid"}};
  // With no template to fall back on, this cell needs the world to have the piece; PlacedTemplate
  // fails otherwise.
  if (character == kProp) return Cell{Kind::Placed, "", true, {"Prop"}};
  if (character == kSecondProp) return Cell{Kind::Placed, "", true, {"Prop2", "Prop"}};
  auto placed = kPlacedTemplates.find(character);
  if (placed != kPlacedTemplates.end()) return Cell{Kind::Placed, placed->second, character == kRock};
  return std::nullopt;
}

// Keeps the distance from the start of the range: 'w' is 2 past 'u', so it gives 'W'. The button
// must lie in u–z.
char CellLegend::GateOfButton(char button) { return static_cast<char>(button - 'u' + 'U'); }

}  // namespace grombolt

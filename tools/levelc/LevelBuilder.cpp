/*
 * Turns a parsed level source into the JSON scene the game loads. The map is read cell by cell
 * into objects_, while teleports, gates, buttons, spawners and crates are remembered by their
 * index there. Once all cells are placed, a linking pass writes references between them into their
 * overrides. Objects from the files named in the header, the ground, the world's look and the
 * heroes are added around these. A fault in the source ends the build with a LevelError that
 * carries a spot in it.
 */
#include "LevelBuilder.h"

#include <algorithm>
#include <cctype>

#include "CameraFraming.h"
#include "CoopHeaderLines.h"
#include "SceneWriter.h"
#include "engine/ContentError.h"
#include "engine/ComponentKind.h"
#include "engine/ContentPath.h"
#include "engine/JsonFile.h"
#include "engine/TemplateLibrary.h"
#include "game/arena/TilingScaler.h"
#include "game/arena/Wall.h"
#include "game/battle/BaseTank.h"
#include "platform/room.h"

namespace grombolt {
namespace {

using nlohmann::json;

// The side of the Plane mesh at scale 1; Ground divides by it to turn units into a scale.
constexpr float kPlaneSize = 10;
constexpr float kGroundThickness = 1;
// A wall run that is not turned lies along X, down the map's rows; this yaw lays it along Z,
// across the columns.
constexpr Vector3 kAlongRow{0, -90, 0};
constexpr float kFullTurn = 360;

std::string Quoted(char character) { return std::string("'") + character + "'"; }

std::string LeafOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string Spot(SourceSpot spot) { return std::to_string(spot.line) + ":" + std::to_string(spot.column); }

json Reference(const std::string& objectName) { return {{"object", objectName}}; }

// The name is built exactly as PlaceCell names a spawner, from the letter and not from a counter,
// so a reference can be made without looking up the object.
json SpawnerReference(char letter) {
  return {{"object", std::string(LevelBuilder::kSpawnerName) + letter}, {"component", LevelBuilder::kSpawnerKind}};
}

}  // namespace

// The source must have at least one row, and its first row sets the width for all of them: a
// shorter row would be read past its end. Seeding from the source makes the random headings repeat
// from build to build.
LevelBuilder::LevelBuilder(World& world, const LevelSource& source, std::filesystem::path levelFolder)
    : world_(world),
      source_(source),
      levelFolder_(std::move(levelFolder)),
      random_(source.seed),
      height_(source.rows.size()),
      width_(source.rows.front().cells.size()) {}

void LevelBuilder::Fail(SourceSpot spot, const std::string& problem) const { throw LevelError(source_.file, spot, problem); }

// Rows run along +X and columns along +Z. With cells of 2 units the map is centred on the origin:
// three rows lie at X -2, 0 and 2.
Vector3 LevelBuilder::CellCentre(std::size_t row, std::size_t column) const {
  return {kCellSize * static_cast<float>(row) - static_cast<float>(height_ - 1),
          0,
          kCellSize * static_cast<float>(column) - static_cast<float>(width_ - 1)};
}

// The order matters. FloorMaterial checks the world's name before other steps build paths from it.
// The walls are handed the same random_ that turns the rocks, so swapping those steps can change a
// map built from the same seed. Links wait until all cells are placed, since a gate may come
// before its button in the map.
json LevelBuilder::Build() {
  std::string floor = FloorMaterial();
  BuildWalls(CellLegend::kSolidTile, TileSet(source_.solidTiles, {"TileSolid", "TileSolid2"}), true);
  BuildWalls(CellLegend::kBreakableTile, TileSet(source_.breakableTiles, {"TileBreakable", "TileBreakable2"}), false);
  PlaceCells();
  LinkTeleports();
  LinkGates();
  LinkSpawners();
  FillWeaponCrates();
  // At this point the list holds only the objects of the included files. The camera and the
  // component that opens the first spawner are looked for among these, not among the map's own
  // objects.
  json objects = IncludedObjects();
  FrameCamera(objects);
  OpenFirstSpawnerOnGo(objects);
  objects.push_back(Ground(floor));
  // The world's light, sky, shadows and music, set when the battle starts.
  if (std::string look = WorldPiece("Look"); !look.empty()) {
    objects.push_back(SceneWriter::Entry(LevelObject::CopyOf("WorldLook", Require(look, source_.world.spot))));
  }
  // This empties the entries of objects_, so whatever reaches them through a remembered index has
  // to run before it.
  for (json& placed : objects_) objects.push_back(std::move(placed));
  AddHeroes(objects);
  return {{"objects", std::move(objects)}};
}

// Turns both a missing file and one that does not load into a LevelError at the given spot, with
// different messages. PlaceTemplate does no such check, so PlaceCell calls this before it.
Template LevelBuilder::Require(const std::string& path, SourceSpot spot) {
  if (!std::filesystem::exists(world_.templates().FileOf(path, TemplateSource::Templates))) {
    Fail(spot, "unknown template \"" + path + "\" (no such file in content/templates)");
  }
  try {
    return world_.templates().Get(path, TemplateSource::Templates);
  } catch (const ContentError& e) {
    Fail(spot, "the template \"" + path + "\" does not load: " + e.what());
  }
}

// The world's name is checked against the known worlds first, then its material: "Desert" needs a
// "DesertFloor" entry in materials.json.
std::string LevelBuilder::FloorMaterial() const {
  const std::string& name = source_.world.text;
  if (std::find(std::begin(kWorlds), std::end(kWorlds), name) == std::end(kWorlds)) {
    Fail(source_.world.spot, "unknown world \"" + name + "\" (Desert, Lava, Snow, Factory, Grass, Island or Pier)");
  }
  std::string material = name + "Floor";
  try {
    if (!JsonFile::Read(world_.contentFolder() / "materials.json").contains(material)) {
      Fail(source_.world.spot, "the world \"" + name + "\" has no floor material \"" + material + "\" in materials.json");
    }
  } catch (const ContentError& e) {
    Fail(source_.world.spot, e.what());
  }
  return material;
}

// Counts separately for each kind, starting at 1: "Wall-1", "Wall-2", "Gate-1". Links refer to
// objects by name, so two objects must not share one.
std::string LevelBuilder::NextName(const std::string& kind) { return kind + "-" + std::to_string(++counts_[kind]); }

// Gives an empty string when the world has no such piece; callers take that as the sign to use
// their fallback.
std::string LevelBuilder::WorldPiece(const std::string& piece) const {
  std::string path = kWorldFolder + source_.world.text + "/" + piece;
  return std::filesystem::exists(world_.templates().FileOf(path, TemplateSource::Templates)) ? path : "";
}

// Tiles named in the header replace the whole default set. Otherwise each piece falls back on its
// own, so a world with only its own TileSolid still gets Arena/TileSolid2.
std::vector<HeaderValue> LevelBuilder::TileSet(const std::vector<HeaderValue>& named, const std::vector<std::string>& pieces) const {
  if (!named.empty()) return named;
  std::vector<HeaderValue> tiles;
  for (const std::string& piece : pieces) {
    std::string own = WorldPiece(piece);
    // The empty spot, whose line is 0, tells BuildWalls that the header does not name this tile,
    // so a fault is blamed on the map cell.
    tiles.push_back({own.empty() ? std::string("Arena/") + piece : own, {}});
  }
  return tiles;
}

// The first piece the world has wins, then the legend's template. A cell without a template must
// list at least one piece, because the message names the first: for '&' that is Prop2, even though
// Prop was tried as well.
std::string LevelBuilder::PlacedTemplate(const CellLegend::Cell& cell, SourceSpot spot) const {
  for (const std::string& piece : cell.worldPieces) {
    std::string own = WorldPiece(piece);
    if (!own.empty()) return own;
  }
  if (cell.templatePath.empty()) {
    Fail(spot, "the world \"" + source_.world.text + "\" has no " + cell.worldPieces.front() + " (no " + kWorldFolder +
                   source_.world.text + "/" + cell.worldPieces.front() + ".json in content/templates)");
  }
  return cell.templatePath;
}

void LevelBuilder::BuildWalls(char cell, const std::vector<HeaderValue>& tiles, bool underOneBox) {
  // A run holds at most Wall::kMostTiles tiles, so a longer line of tiles becomes several wall
  // objects.
  for (const WallRuns::Run& run : WallRuns::Of(source_.rows, cell, Wall::kMostTiles)) {
    SourceSpot spot = source_.CellSpot(run.row, run.column);
    Wall wall;
    wall.countTiles = run.length;
    // A tile set named in the header is blamed there; the default one where it is first used.
    for (const HeaderValue& tile : tiles) wall.middleElements.push_back(Require(tile.text, tile.spot.line ? tile.spot : spot));
    LevelObject built = LevelObject::CopyOf(NextName(underOneBox ? "Wall" : "BreakableWall"), {}, CellCentre(run.row, run.column));
    // Solid runs get the Wall tag and layer and a box on the wall object itself; breakable runs
    // get none of these here.
    if (underOneBox) {
      built.tag = built.layer = "Wall";
      built.box = LevelObject::Box{};
    }
    if (run.alongRow) built.rotation = kAlongRow;
    // Called last, once the tiles, the box and the rotation are set, because it works on the
    // object as it then stands.
    wall.RefreshView(built, random_);
    try {
      objects_.push_back(SceneWriter::Entry(built));
    } catch (const std::runtime_error& e) {
      Fail(spot, e.what());
    }
  }
}

// Goes row by row, left to right. Names, network ids and the "first" in messages about duplicates
// follow this order, so a networked cell added near the top renumbers the ones after it.
void LevelBuilder::PlaceCells() {
  for (std::size_t r = 0; r < height_; ++r) {
    for (std::size_t c = 0; c < width_; ++c) {
      char character = source_.rows[r].cells[c];
      std::optional<CellLegend::Cell> cell = CellLegend::Of(character);
      if (!cell) Fail(source_.CellSpot(r, c), "unknown cell " + Quoted(character) + " (content/levels/README.md lists the cells)");
      PlaceCell(character, *cell, r, c);
    }
  }
}

void LevelBuilder::PlaceCell(char character, const CellLegend::Cell& cell, std::size_t row, std::size_t column) {
  SourceSpot spot = source_.CellSpot(row, column);
  // Checked before the kind, so that a crate or spawner in a single-player map is refused before
  // its template is looked up.
  if (cell.coopOnly && !source_.coop) Fail(spot, Quoted(character) + " is networked: it belongs in a co-op arena (\"coop: yes\")");
  using Kind = CellLegend::Kind;
  switch (cell.kind) {
    // Nothing to place: floor is covered by the ground, and the tiles were already built as runs
    // by BuildWalls.
    case Kind::Floor:
    case Kind::SolidTile:
    case Kind::BreakableTile:
      return;
    case Kind::Start:
      if (starts_.size() == StartsWanted()) {
        Fail(spot, std::string(source_.coop ? "a third" : "a second") + " player start '@' (the first is at " + Spot(starts_.front().spot) + ")");
      }
      // For a start the index is a cell number, not an index into objects_, since the hero is only
      // made at the end. In a map 10 wide, row 2, column 3 is stored as 23; dividing by 10 gives
      // back row 2, remainder 3.
      starts_.push_back(Placed{row * width_ + column, spot});
      return;
    case Kind::Placed: {
      std::string path = PlacedTemplate(cell, spot);
      Require(path, spot);
      PlaceTemplate(path, NextName(LeafOf(path)), row, column);
      // Written into the finished entry. Only cells that ask for it draw a number, so adding a
      // rock shifts the headings of the rocks after it.
      if (cell.randomYaw) objects_.back()["rotation"] = {0, SceneWriter::Number(random_.Range(0.0f, kFullTurn)), 0};
      return;
    }
    case Kind::Teleport:
      Require(cell.templatePath, spot);
      // How many cells share the letter is not checked until LinkTeleports, when the whole map has
      // been read.
      teleports_[character].push_back({PlaceTemplate(cell.templatePath, NextName("Teleport"), row, column), spot});
      return;
    case Kind::Gate:
      Require(cell.templatePath, spot);
      gates_[character].push_back({PlaceGate(cell.templatePath, row, column, spot), spot});
      return;
    case Kind::GateButton:
      // Buttons are kept one to a letter, unlike gates, so a second one would overwrite the first
      // and leave it unlinked.
      if (buttons_.count(character)) {
        Fail(spot, "a second button " + Quoted(character) + " (the first is at " + Spot(buttons_[character].spot) + "); one button opens every gate of its letter");
      }
      Require(cell.templatePath, spot);
      buttons_[character] = {PlaceTemplate(cell.templatePath, NextName("GateButton"), row, column), spot};
      return;
    case Kind::Spawner:
      if (spawners_.count(character)) {
        Fail(spot, "a second spawner " + Quoted(character) + " (the first is at " + Spot(spawners_[character].spot) + ")");
      }
      // Because of this check LinkSpawners can look up the line of a placed spawner without
      // testing for it.
      if (!source_.spawners.count(character)) {
        Fail(spot, "spawner " + Quoted(character) + " has no \"spawner " + character + ":\" line in the header to say what it releases");
      }
      Require(cell.templatePath, spot);
      CheckSpawnerRoom(character, row, column, spot);
      spawners_[character] = {PlaceTemplate(cell.templatePath, kSpawnerName + std::string(1, character), row, column), spot};
      return;
    case Kind::WeaponCrate:
      Require(cell.templatePath, spot);
      weaponCrates_.push_back({PlaceTemplate(cell.templatePath, NextName("WeaponCrate"), row, column), spot});
      return;
  }
}

// Returns an index and not a reference, because objects_ keeps growing and its entries may move in
// memory. The index holds as long as entries are only added at the end.
std::size_t LevelBuilder::PlaceTemplate(const std::string& path, const std::string& name, std::size_t row, std::size_t column) {
  Template source = world_.templates().Get(path, TemplateSource::Templates);
  objects_.push_back(SceneWriter::Entry(LevelObject::CopyOf(name, source, CellCentre(row, column))));
  NumberView(objects_.size() - 1, source, source_.CellSpot(row, column));
  return objects_.size() - 1;
}

// Both clients load the same scene, so a view numbered here is the same object on each.
void LevelBuilder::NumberView(std::size_t index, const Template& placed, SourceSpot spot) {
  // Objects without a NetworkView on their root use up no id.
  if (!placed.root()->GetComponent<room::NetworkView>()) return;
  // Both ends of the range may be used, hence the + 1 in the message. The heroes of a co-op arena
  // do not pass through here; their ids come from kCoopHeroViewIds.
  if (nextViewId_ > kLastPlacedViewId) {
    Fail(spot, "more than " + std::to_string(kLastPlacedViewId - kFirstPlacedViewId + 1) + " networked objects in one map");
  }
  objects_[index]["override"]["NetworkView"]["authoredId"] = nextViewId_++;
}

// A gate's door stands in the gate's cell and slides, when the gate opens, along the gate's own X
// into the wall beside it (to the gate object's place, 2 units on): the gate is placed there and
// turned so that its X points into that wall.
std::size_t LevelBuilder::PlaceGate(const std::string& path, std::size_t row, std::size_t column, SourceSpot spot) {
  struct Slide {
    int rows;
    int columns;
    float yaw;
  };
  // A positive yaw turns +Z towards +X, so -90 points the gate's X along +Z.
  const Slide slides[] = {{0, 1, -90}, {0, -1, 90}, {1, 0, 0}, {-1, 0, 180}};
  // The first side with a wall tile wins: next column, previous column, next row, previous row. A
  // gate between two walls along its row therefore slides towards the higher column.
  for (const Slide& slide : slides) {
    // A step of -1 becomes the largest std::size_t and the sum wraps: from row 3 it gives 2, from
    // row 0 a huge number. That is why the test below needs only the upper bounds.
    std::size_t r = row + static_cast<std::size_t>(slide.rows);
    std::size_t c = column + static_cast<std::size_t>(slide.columns);
    if (r >= height_ || c >= width_) continue;
    std::optional<CellLegend::Cell> beside = CellLegend::Of(source_.rows[r].cells[c]);
    // A neighbour the legend does not know counts as no wall here; PlaceCells reports it when it
    // gets there, if this gate finds a wall elsewhere.
    if (!beside || (beside->kind != CellLegend::Kind::SolidTile && beside->kind != CellLegend::Kind::BreakableTile)) continue;
    // Placed in the wall's cell, not the gate's. The caller keeps the gate's own spot for messages
    // about unmatched letters.
    std::size_t index = PlaceTemplate(path, NextName("Gate"), r, c);
    if (slide.yaw != 0) objects_[index]["rotation"] = {0, slide.yaw, 0};
    return index;
  }
  Fail(spot, "a gate needs a wall tile beside it, to slide its door into when it opens");
}

void LevelBuilder::LinkTeleports() {
  // The cells of a letter are in map order, so the third one blamed is the last of the three to be
  // read.
  for (const auto& [letter, pair] : teleports_) {
    if (pair.size() == 1) Fail(pair[0].spot, "unpaired teleport " + Quoted(letter) + ": each teleport letter marks exactly two cells");
    if (pair.size() > 2) Fail(pair[2].spot, "a third teleport " + Quoted(letter) + ": each teleport letter marks exactly two cells");
    for (std::size_t i = 0; i < 2; ++i) {
      // With two entries, 1 - i picks the partner: 0 links to 1 and 1 to 0, so the teleports work
      // as a pair in both directions.
      const json& other = objects_[pair[1 - i].index];
      objects_[pair[i].index]["override"]["Teleport"]["linkTeleport"] = Reference(other["name"]);
    }
  }
}

// Checks both directions: the first loop finds gates with no button, the second buttons with no
// gate. The link is stored on the button alone, as a list, because one letter may mark several
// gates.
void LevelBuilder::LinkGates() {
  for (const auto& [letter, gates] : gates_) {
    char button = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    if (!buttons_.count(button)) Fail(gates[0].spot, "gate " + Quoted(letter) + " without button " + Quoted(button));
  }
  for (const auto& [letter, button] : buttons_) {
    auto gates = gates_.find(CellLegend::GateOfButton(letter));
    if (gates == gates_.end()) Fail(button.spot, "button " + Quoted(letter) + " without gate " + Quoted(CellLegend::GateOfButton(letter)));
    json references = json::array();
    for (const Placed& gate : gates->second) references.push_back(Reference(objects_[gate.index]["name"]));
    objects_[button.index]["override"]["ButtonForGates"]["gates"] = std::move(references);
  }
}

void LevelBuilder::LinkSpawners() {
  // Has to come first: the loop below links a spawner only to the next letter, so a gap would cut
  // the chain in two.
  CheckSpawnerLines();
  for (const auto& [letter, placed] : spawners_) {
    json override = SpawnerOverride(source_.spawners.at(letter));
    char next = static_cast<char>(letter + 1);
    // 'g' points to 'h', 'h' to 'i', and the last one gets no nextSpawn.
    if (spawners_.count(next)) override["nextSpawn"] = SpawnerReference(next);
    // Fills only the spawner component's part of the override, so the network id NumberView stored
    // beside it stays.
    objects_[placed.index]["override"][kSpawnerKind] = std::move(override);
  }
}

// Looks at the map's characters and not at placed objects, along the four straight directions
// only. Just the two tile characters count as blocking.
void LevelBuilder::CheckSpawnerRoom(char letter, std::size_t row, std::size_t column, SourceSpot spot) const {
  const int steps[][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& step : steps) {
    for (int away = 1; away <= kSpawnerReach; ++away) {
      // Signed, so that a step off the top or left edge gives -1 and can be tested.
      const long r = static_cast<long>(row) + step[0] * away;
      const long c = static_cast<long>(column) + step[1] * away;
      // Beyond the map's edge there are no tiles, so the rest of this direction counts as open.
      if (r < 0 || c < 0 || r >= static_cast<long>(height_) || c >= static_cast<long>(width_)) break;
      const char there = source_.rows[static_cast<std::size_t>(r)].cells[static_cast<std::size_t>(c)];
      if (there == CellLegend::kSolidTile || there == CellLegend::kBreakableTile) {
        Fail(spot, "spawner " + Quoted(letter) + " has a tile " + std::to_string(away) + " cells away (at " +
                       Spot(source_.CellSpot(static_cast<std::size_t>(r), static_cast<std::size_t>(c))) + "): its spawn pads need " +
                       std::to_string(kSpawnerReach) + " cells of open ground on each side");
      }
    }
  }
}

// Every line has its spawner, and the letters run from 'g' with none left out, so that the chain
// reaches every spawner.
void LevelBuilder::CheckSpawnerLines() const {
  for (const auto& [letter, line] : source_.spawners) {
    if (!spawners_.count(letter)) {
      Fail(line.spot, "\"spawner " + std::string(1, letter) + ":\" names no spawner: there is no " + Quoted(letter) + " in the map");
    }
  }
  for (const auto& [letter, placed] : spawners_) {
    // With g, h and j in the map, j is refused because i is missing. Only 'g' may stand without a
    // letter before it.
    char before = static_cast<char>(letter - 1);
    if (letter != CoopHeaderLines::kFirstSpawner && !spawners_.count(before)) {
      Fail(placed.spot, "spawner " + Quoted(letter) + " without " + Quoted(before) + ": the chain opens in letter order from " +
                            Quoted(CoopHeaderLines::kFirstSpawner));
    }
  }
}

// The three lists run in parallel: entry i of each describes the same enemy. "A 3 4.0, B 1 6.0"
// gives chances 3 and 1 and delays 4 and 6.
json LevelBuilder::SpawnerOverride(const SpawnerLine& line) {
  json enemies = json::array();
  json chances = json::array();
  json delays = json::array();
  for (const SpawnerEnemy& enemy : line.enemies) {
    RequireNetworked(enemy.kind);
    enemies.push_back({{"resource", enemy.kind.text}});
    chances.push_back(enemy.chance);
    delays.push_back(SceneWriter::Number(enemy.delay));
  }
  json override{{"enemies", enemies}, {"chances", chances}, {"spawnDelays", delays}};
  // Values the header leaves out are not written, so the template's own stay in force.
  if (line.maxEnemies) override["maxEnemies"] = *line.maxEnemies;
  if (line.health) override["countHealth"] = *line.health;
  if (line.firstSpawnDelay) override["firstSpawnDelay"] = SceneWriter::Number(*line.firstSpawnDelay);
  return override;
}

// Enemies are looked up among the resources, not the templates that Require searches, because the
// room creates them while the game runs.
void LevelBuilder::RequireNetworked(const HeaderValue& kind) {
  if (!std::filesystem::exists(world_.templates().FileOf(kind.text, TemplateSource::Resources))) {
    Fail(kind.spot, "unknown enemy \"" + kind.text + "\" (no such file in content/resources, where the room makes enemies from)");
  }
  Template enemy;
  try {
    enemy = world_.templates().Get(kind.text, TemplateSource::Resources);
  } catch (const ContentError& e) {
    Fail(kind.spot, "the enemy \"" + kind.text + "\" does not load: " + e.what());
  }
  if (!enemy.root()->GetComponent<room::NetworkView>()) {
    Fail(kind.spot, "the enemy \"" + kind.text + "\" has no NetworkView, so the room cannot make it");
  }
}

void LevelBuilder::FillWeaponCrates() {
  // Without a weapons line the crates keep the table of their template.
  if (source_.weapons.empty()) return;
  if (weaponCrates_.empty()) Fail(source_.weaponsSpot, "\"weapons:\" but no weapon crate '$' in the map");
  // Four parallel lists again, one entry per weapon in each. Each crate then gets its own copy of
  // the same table.
  json table{{"bullets", json::array()}, {"chances", json::array()}, {"countBulletsIndependents", json::array()},
             {"reloadDurations", json::array()}};
  for (const WeaponChoice& weapon : source_.weapons) {
    table["bullets"].push_back(weapon.type.text);
    table["chances"].push_back(weapon.chance);
    table["countBulletsIndependents"].push_back(weapon.slots);
    table["reloadDurations"].push_back(SceneWriter::Number(weapon.reload));
  }
  for (const Placed& crate : weaponCrates_) objects_[crate.index]["override"][kWeaponKind] = table;
}

// Does nothing without spawners. Otherwise LinkSpawners has already made sure that 'g' is among
// them, so the reference names an object that exists.
void LevelBuilder::OpenFirstSpawnerOnGo(json& objects) const {
  if (spawners_.empty()) return;
  for (json& object : objects) {
    if (!object.contains("components")) continue;
    for (json& component : object["components"]) {
      // The default lets a component without a kind be passed over. The first match is filled in
      // and ends the search.
      if (component.value("kind", "") != kExchangerKind) continue;
      component["firstSpawn"] = SpawnerReference(CoopHeaderLines::kFirstSpawner);
      return;
    }
  }
  Fail(spawners_.begin()->second.spot, std::string("no ") + kExchangerKind + " among the \"objects:\" files to open spawner " +
                                         Quoted(CoopHeaderLines::kFirstSpawner) + " with its \"Go\"");
}

json LevelBuilder::Ground(const std::string& floorMaterial) const {
  // Rows run along X, so the height of the map gives the X size and its width the Z size.
  float sizeX = kCellSize * static_cast<float>(height_);
  float sizeZ = kCellSize * static_cast<float>(width_);
  // With 2-unit cells, 20 rows make 40 units, so the plane is scaled by 4 along X.
  Vector3 planeScale{sizeX / kPlaneSize, 1, sizeZ / kPlaneSize};
  TilingScaler tiling;
  Vector2 repeat = tiling.RefreshView({planeScale.x, planeScale.z}, {1, 1});
  json surface{{"name", "Floor"},
               {"scale", SceneWriter::Vector(planeScale)},
               {"components",
                {{{"kind", "MeshRenderer"}, {"mesh", "Plane"}, {"material", floorMaterial}, {"castShadows", false},
                  {"textureScale", {SceneWriter::Number(repeat.x), SceneWriter::Number(repeat.y)}}}}}};
  // The collider sits on the unscaled parent, so its size is in plain units and the plane's scale
  // does not stretch it. Its centre lies half its thickness down, at -0.5, which puts the top face
  // at height 0, level with the floor.
  return {{"name", "Ground"},
          {"layer", "Ground"},
          {"components",
           {{{"kind", "BoxCollider"}, {"center", {0, -kGroundThickness / 2, 0}}, {"size", {sizeX, kGroundThickness, sizeZ}}}}},
          {"children", {surface}}};
}

// Tied to the list of names, so that AddHeroes can use a start's position as an index.
// kCoopHeroViewIds needs an entry for each name too.
std::size_t LevelBuilder::StartsWanted() const { return source_.coop ? std::size(kCoopHeroNames) : 1; }

void LevelBuilder::AddHeroes(json& objects) {
  // Only too few can happen here, as PlaceCell refuses a start too many. A missing start has no
  // cell to blame, so the message points at the first column of the map's first line.
  if (starts_.size() < StartsWanted()) {
    Fail({source_.mapLine, 1}, source_.coop ? "a co-op arena needs two player starts '@', the map has " + std::to_string(starts_.size())
                                            : std::string("no player start '@' in the map"));
  }
  if (!source_.coop) {
    objects.push_back(Hero(kHeroName, starts_.front(), json::object()));
    return;
  }
  for (std::size_t i = 0; i < starts_.size(); ++i) {
    // Starts are in map order, so the first '@' read takes the first name and the first id.
    objects.push_back(Hero(kCoopHeroNames[i], starts_[i], {{"NetworkView", {{"authoredId", kCoopHeroViewIds[i]}}}}));
  }
}

json LevelBuilder::Hero(const std::string& name, const Placed& start, json overrides) {
  Template hero = Require(source_.hero.text, source_.hero.spot);
  if (source_.coop && !hero.root()->GetComponent<room::NetworkView>()) {
    Fail(source_.hero.spot, "the hero \"" + source_.hero.text + "\" of a co-op arena has no NetworkView");
  }
  // Merges by component name: the network id and the tanks' health have different keys, so both
  // are kept.
  overrides.update(HeroHealth(hero));
  return SceneWriter::Entry(LevelObject::CopyOf(name, hero, CellCentre(start.index / width_, start.index % width_)), overrides);
}

// Every tank of the hero takes the level's health: a co-op tank's bot, which drives it in a bot
// game, as well as its player's.
json LevelBuilder::HeroHealth(const Template& hero) const {
  // An empty result changes nothing when merged, and the hero keeps the health of its template.
  if (!source_.health) return json::object();
  const std::vector<BaseTank*> tanks = hero.root()->GetComponents<BaseTank>();
  if (tanks.empty()) Fail(source_.healthSpot, "the hero \"" + source_.hero.text + "\" has no tank whose health the level could set");
  json health = json::object();
  // Keyed by each tank's actual kind and not by BaseTank, since overrides are matched to
  // components by kind.
  for (const BaseTank* tank : tanks) health[tank->kind()->name()] = {{"countHealth", *source_.health}};
  return health;
}

// Keeps the order of the header's files and, within a file, the order of its objects.
json LevelBuilder::IncludedObjects() {
  json objects = json::array();
  for (const HeaderValue& named : source_.objects) {
    for (json& object : ObjectsOf(named)) objects.push_back(std::move(object));
  }
  return objects;
}

json LevelBuilder::ObjectsOf(const HeaderValue& named) {
  try {
    json document = JsonFile::Read(ContentPath::Inside(levelFolder_, named.text));
    // contains is false for a document that is not a JSON object, so at is not reached in that
    // case.
    if (!document.contains("objects") || !document.at("objects").is_array()) {
      Fail(named.spot, "\"" + named.text + "\" must hold {\"objects\": [...]}");
    }
    // The included objects' templates are checked like the map's, and blamed on the file's name in the header.
    for (const json& object : document.at("objects")) {
      // An object without a template is complete in itself and passes unchecked.
      if (object.contains("template") && object.at("template").is_string()) Require(object.at("template"), named.spot);
    }
    return document.at("objects");
  } catch (const FieldError& e) {
    Fail(named.spot, e.what());
  } catch (const ContentError& e) {
    Fail(named.spot, e.what());
  }
}

void LevelBuilder::FrameCamera(json& objects) const {
  // Stays silent about a missing start, because AddHeroes reports it later in the build.
  if (starts_.empty()) return;
  CameraLimits limits = Limits();
  // In a co-op arena the camera's opening position comes from the first start alone.
  Vector3 start = CellCentre(starts_.front().index / width_, starts_.front().index % width_);
  for (json& object : objects) {
    if (!object.contains("components")) continue;
    for (json& component : object["components"]) {
      if (component.value("kind", "") != "FollowCamera") continue;
      // Replaces whatever limits the included file had. The search goes on after a match, so each
      // FollowCamera found is framed, and a level without one is left as it is.
      component["bTop"] = SceneWriter::Number(limits.bTop);
      component["bBottom"] = SceneWriter::Number(limits.bBottom);
      component["bLeft"] = SceneWriter::Number(limits.bLeft);
      component["bRight"] = SceneWriter::Number(limits.bRight);
      object["position"] = SceneWriter::Vector(CameraFraming::StartPosition(start, limits));
    }
  }
}

// Limits given in the header are used as they stand. Otherwise they come from the arena's outer
// edges, half a cell beyond the centres of the corner cells: three rows of 2-unit cells have
// centres from -2 to 2 and edges at -3 and 3.
CameraLimits LevelBuilder::Limits() const {
  if (source_.camera) return *source_.camera;
  float halfCell = kCellSize / 2;
  Vector3 first = CellCentre(0, 0);
  Vector3 last = CellCentre(height_ - 1, width_ - 1);
  return CameraFraming::Limits(first.x - halfCell, last.x + halfCell, first.z - halfCell, last.z + halfCell);
}

}  // namespace grombolt

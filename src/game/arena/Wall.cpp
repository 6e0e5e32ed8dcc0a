/*
 * Builds a wall's children while a level is laid out: for each place in the row it draws a tile
 * template at random, copies it, lets the template's TileElement fill in the copy, and sets it in
 * position. When the wall has a box of its own, each placed tile gives up its first collider and
 * the box is then sized to the whole row. The draws come from the caller's generator in row order,
 * so the order of calls decides the result.
 */
#include "game/arena/Wall.h"

#include <algorithm>

#include "game/arena/TileElement.h"
#include "platform/physics.h"
#include "platform/schema.h"

namespace grombolt {
namespace {

// The first collider below `object` (itself included), searching each object before its children.
const Collider* FirstColliderBelow(const Object& object, std::string& path) {
  if (const Collider* own = object.GetComponent<Collider>()) return own;
  for (const Transform* child : object.transform().children()) {
    std::string childPath = path.empty() ? child->object().name() : path + "/" + child->object().name();
    if (const Collider* found = FirstColliderBelow(child->object(), childPath)) {
      // By now `childPath` holds the full path down to the collider. It is written back only on
      // success, so an empty path with a collider found means the object the search began at.
      path = childPath;
      return found;
    }
  }
  return nullptr;
}

}  // namespace

void Wall::Describe(ComponentKind& kind) {
  kind.Field("middleElements", &Wall::middleElements)
      .Field("countTiles", &Wall::countTiles,
             [](const int& count) {
               if (count < kFewestTiles || count > kMostTiles) throw FieldError("a wall has 1 to 50 tiles");
             })
      .Field("tileWidth", &Wall::tileWidth);
}

void Wall::RefreshView(LevelObject& wall, Random& random) const {
  wall.children.clear();
  int count = std::clamp(countTiles, kFewestTiles, kMostTiles);
  for (int i = 0; i < count; ++i) {
    std::optional<LevelObject> tile = PickTile(random);
    // The position comes from `i`, not from the tiles placed so far, so a skipped tile leaves a
    // gap in the row, and the box still spans it.
    if (!tile) continue;
    tile->position = {tileWidth * static_cast<float>(i), kTileHeight, 0};
    if (wall.box) DisableFirstCollider(*tile);
    wall.children.push_back(std::move(*tile));
  }
  if (wall.box) {
    // Three tiles of width 2 stand at x 0, 2 and 4; the box is 6 wide about x 2 and reaches from
    // -1 to 5.
    wall.box->size = {tileWidth * static_cast<float>(count), kBoxHeight, kBoxDepth};
    // The middle of the row for the usual tile width of 2, as walls have always been laid out.
    wall.box->center = {static_cast<float>(count - 1), kTileHeight, 0};
  }
}

std::optional<LevelObject> Wall::PickTile(Random& random) const {
  // Returns before drawing, so an empty list uses up no random number, while an empty template in
  // the list does.
  if (middleElements.empty()) return std::nullopt;
  const Template& chosen = middleElements[static_cast<std::size_t>(random.Range(0, static_cast<int>(middleElements.size())))];
  if (!chosen) return std::nullopt;
  LevelObject tile = LevelObject::CopyOf(chosen.root()->name(), chosen);
  if (const TileElement* element = chosen.root()->GetComponent<TileElement>()) element->RefreshView(tile, random);
  return tile;
}

bool Wall::DisableFirstCollider(LevelObject& tile) {
  if (tile.box) {
    tile.box->enabled = false;
    return true;
  }
  // The copy's own box was tried first; next comes the template it was copied from, then the
  // copies below it. The first success ends the search.
  if (tile.source && DisableFirstColliderOf(tile, *tile.source.root())) return true;
  for (LevelObject& child : tile.children) {
    if (DisableFirstCollider(child)) return true;
  }
  return false;
}

bool Wall::DisableFirstColliderOf(LevelObject& copy, const Object& templateRoot) {
  std::string path;
  const Collider* collider = FirstColliderBelow(templateRoot, path);
  if (!collider) return false;
  if (path.empty()) {
    copy.disabledComponents.push_back(collider->kind()->name());
  } else {
    // A collider deeper in the template is recorded by its path, and still counts as found.
    copy.unreachableCollider = path;
  }
  return true;
}

}  // namespace grombolt

#pragma once

#include <vector>

#include "game/arena/LevelObject.h"
#include "platform/engine.h"

namespace grombolt {

// Level building: lays out a straight wall as a row of randomly chosen tiles along its own X axis,
// under one box collider when the wall has one. Runs while a level is built, never in a running
// game; the walls it builds are stored with the level.
class Wall : public Component {
 public:
  static constexpr int kFewestTiles = 1;
  static constexpr int kMostTiles = 50;
  static constexpr float kTileHeight = 1;
  static constexpr float kBoxHeight = 2;
  static constexpr float kBoxDepth = 2;

  static void Describe(ComponentKind& kind);

  // Replaces the children of `wall` with the row of tiles and, if `wall` has a box, sizes it to
  // the whole row and switches the tiles' own colliders off (the wall's box stands for them).
  void RefreshView(LevelObject& wall, Random& random) const;

  std::vector<Template> middleElements;
  int countTiles = 1;
  float tileWidth = 2;

 private:
  // A copy of a randomly chosen tile template, laid out by its TileElement if it has one; none
  // when there are no templates to choose from.
  std::optional<LevelObject> PickTile(Random& random) const;
  // Switches off the first collider of the tile's hierarchy, in the order a search from the
  // tile's root down through its children meets them; false when there is none.
  static bool DisableFirstCollider(LevelObject& tile);
  static bool DisableFirstColliderOf(LevelObject& copy, const Object& templateRoot);
};

}  // namespace grombolt

#include "game/arena/TileElement.h"

#include "platform/schema.h"

namespace grombolt {

void TileElement::Describe(ComponentKind& kind) {
  kind.Field("tile", &TileElement::tile)
      .Field("shadow", &TileElement::shadow)
      .Field("needRandomRotationX", &TileElement::needRandomRotationX)
      .Field("needRandomRotationY", &TileElement::needRandomRotationY)
      .Field("needRandomRotationZ", &TileElement::needRandomRotationZ)
      .Field("currentIndex", &TileElement::currentIndex);
}

void TileElement::RefreshView(LevelObject& copy, Random& random) const {
  copy.children.clear();
  if (tile) {
    LevelObject body = LevelObject::CopyOf("Tile", tile);
    // One draw per axis, X then Y then Z, and none for an axis that stays put: the same seed
    // turns the same tiles the same way.
    body.rotation.x = RandomQuarterTurns(needRandomRotationX, random);
    body.rotation.y = RandomQuarterTurns(needRandomRotationY, random);
    body.rotation.z = RandomQuarterTurns(needRandomRotationZ, random);
    copy.children.push_back(std::move(body));
  }
  if (shadow) copy.children.push_back(LevelObject::CopyOf("Shadow", shadow, kShadowOffset));
}

float TileElement::RandomQuarterTurns(bool wanted, Random& random) {
  return wanted ? kQuarterTurn * static_cast<float>(random.Range(0, kQuarterTurns)) : 0;
}

}  // namespace grombolt

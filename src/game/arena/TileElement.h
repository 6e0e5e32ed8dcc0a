#pragma once

#include "game/arena/LevelObject.h"
#include "platform/engine.h"

namespace grombolt {

// Level building, on each tile template: lays out the tile's visible body, turned by random
// quarter turns, with its shadow. Runs while a level is built, never in a running game.
class TileElement : public Component {
 public:
  static constexpr float kQuarterTurn = 90;
  static constexpr int kQuarterTurns = 4;
  static constexpr Vector3 kShadowOffset{0.43f, -1.49f, 0.09f};

  static void Describe(ComponentKind& kind);

  // Replaces the children of `tile` (this template's copy) with a copy of `tile` and of `shadow`.
  void RefreshView(LevelObject& copy, Random& random) const;
  void RefreshWithIndex(LevelObject& copy, Random& random) const { RefreshView(copy, random); }

  Template tile;
  Template shadow;
  bool needRandomRotationX = true;
  bool needRandomRotationY = true;
  bool needRandomRotationZ = true;
  int currentIndex = 0;

 private:
  static float RandomQuarterTurns(bool wanted, Random& random);
};

}  // namespace grombolt

#pragma once

namespace grombolt {

// What the battle tells the in-battle menu of its scene: the count of enemies left, the health
// bars and the end of the battle. The menu, a scene of its own, implements it.
class BattleMenu {
 public:
  // Set while the battle is a co-op one.
  static bool isCoop;

  virtual ~BattleMenu() = default;
  virtual void Win() = 0;
  virtual void GameOver() = 0;
  virtual void RefreshCountEnemies(int count) = 0;
  virtual void RefreshHealthBar(float percentage) = 0;
  virtual void RefreshHealthBar2P(float percentage) = 0;
};

}  // namespace grombolt

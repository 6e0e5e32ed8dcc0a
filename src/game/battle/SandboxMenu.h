#pragma once

#include "game/battle/BattleMenu.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace grombolt {

// The sandbox arena's own small overlay in place of the in-battle menu: the targets left, the
// player's health, and at the end a banner with a button to play again.
class SandboxMenu : public Component, public BattleMenu {
 public:
  static void Describe(ComponentKind& kind);

  Ref<Text> countEnemiesText;
  Ref<Image> healthFill;
  Ref<Object> endPanel;
  Ref<Text> endText;

  void Created() override;
  void Win() override;
  void GameOver() override;
  void RefreshCountEnemies(int count) override;
  void RefreshHealthBar(float percentage) override;
  // The sandbox has no partner.
  void RefreshHealthBar2P(float percentage) override { (void)percentage; }

 private:
  void ShowEnd(const char* text);
};

}  // namespace grombolt

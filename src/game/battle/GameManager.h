#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace grombolt {

class BaseTank;
class BattleMenu;
class BotTank;
class HeroTank;

// The controller of one battle: the registry of living enemies, the win when the last one falls,
// the game over when the player's tank is destroyed, the effects every tank and shot spawns.
class GameManager : public Component {
 public:
  static constexpr float kEndDelay = 1.5f;
  // Resources loaded once when the battle starts so that their first use does not stall.
  static const std::vector<std::string> kWarmUpResources;

  static Ref<GameManager> instance;
  static Ref<HeroTank> hero;
  // The co-op bot partner of this client, if one drives; teleports and pickups consult it.
  static Ref<BotTank> botTank;

  static void Describe(ComponentKind& kind);

  Template prefabEffectDead;
  Template prefabEffectNormalDamage;
  Template prefabEffectExplosionDamage;
  Template prefabEffectExplodeBox;
  Template prefabStickmanRagdoll;
  std::vector<Ref<BaseTank>> enemies;

  void Created() override;

  void IncreaseEnemyTanks(BaseTank* enemy);
  void DecreaseEnemyTanks(BaseTank* enemy);
  void StartShowWin();
  void EndShowWin();
  void StartShowGameOver();
  void EndShowGameOver();
  void RefreshHealthBar(float percentage);
  void RefreshHealthBar2P(float percentage);
  void AddStickmanRagdoll(Vector3 pos);
  void Restart();

  bool isShowWinGameOverMenu() const { return isShowWinGameOverMenu_; }
  // The battle ended on the win screen. In co-op the player's own tank may have fallen by then and
  // still won beside its partner.
  bool isWon() const { return isWon_; }
  // The level's identifier for the end-of-level report: "coop", or world and level as "0.3".
  std::string LevelId() const;

 private:
  BattleMenu* menu();
  void RefreshCountEnemies();
  void MakeHeroInvulnerable();
  void WarmUpResources();

  bool isShowWinGameOverMenu_ = false;
  bool isWon_ = false;
  Ref<Component> menuInGame_;
};

}  // namespace grombolt

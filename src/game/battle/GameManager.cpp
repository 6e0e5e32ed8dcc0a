/*
 * Follows one battle from its first enemy to its end screen. Enemies enter and leave through
 * IncreaseEnemyTanks and DecreaseEnemyTanks, and when a departure leaves the list empty the win
 * begins. Both endings work in two steps: a Start method reports the result and schedules its End
 * method, which shows the menu after kEndDelay. Messages to the menu are dropped while none can be
 * found.
 */
#include "game/battle/GameManager.h"

#include "game/battle/BaseTank.h"
#include "game/battle/BattleMenu.h"
#include "game/battle/HeroTank.h"
#include "game/services/AnalyticsManager.h"
#include "platform/review.h"
#include "platform/room.h"
#include "platform/scenes.h"
#include "platform/schema.h"

namespace grombolt {

Ref<GameManager> GameManager::instance;
Ref<HeroTank> GameManager::hero;
Ref<BotTank> GameManager::botTank;

const std::vector<std::string> GameManager::kWarmUpResources = {
    "Prefabs/ExplosionCurveBullet", "Prefabs/ExplosionMine", "Prefabs/Explosions/PopadanieObichnoe",
    "Prefabs/Explosions/PopadanieVzrivchastoe", "Prefabs/Explosions/TankDestroy"};

void GameManager::Describe(ComponentKind& kind) {
  kind.Field("prefabEffectDead", &GameManager::prefabEffectDead)
      .Field("prefabEffectNormalDamage", &GameManager::prefabEffectNormalDamage)
      .Field("prefabEffectExplosionDamage", &GameManager::prefabEffectExplosionDamage)
      .Field("prefabEffectExplodeBox", &GameManager::prefabEffectExplodeBox)
      .Field("prefabStickmanRagdoll", &GameManager::prefabStickmanRagdoll)
      .Method("Restart", &GameManager::Restart);
}

void GameManager::Created() {
  instance = this;
  menu();  // found now when its scene came first
  WarmUpResources();
}

void GameManager::WarmUpResources() {
  for (const std::string& path : kWarmUpResources) world().LoadResource(path);
}

// The menu has a scene of its own, loaded beside the battle, which may come after the battle's:
// until it is there it is looked for again at every call.
BattleMenu* GameManager::menu() {
  // BattleMenu is a plain interface and not a Component, so the menu found is cast across to the
  // Component that implements it, which a Ref can hold, and cast back on return.
  if (!menuInGame_) {
    if (auto* found = dynamic_cast<Component*>(world().FindFirst<BattleMenu>())) menuInGame_ = Ref<Component>(found, *found);
  }
  return dynamic_cast<BattleMenu*>(menuInGame_.get());
}

void GameManager::RefreshCountEnemies() {
  if (BattleMenu* m = menu()) m->RefreshCountEnemies(static_cast<int>(enemies.size()));
}

void GameManager::IncreaseEnemyTanks(BaseTank* enemy) {
  enemies.emplace_back(enemy);
  RefreshCountEnemies();
}

void GameManager::DecreaseEnemyTanks(BaseTank* enemy) {
  Ref<BaseTank> leaving(enemy);
  for (auto it = enemies.begin(); it != enemies.end(); ++it) {
    // One entry goes per call, so a tank added twice must also leave twice. The loop has to stop
    // after the erase, which invalidates the iterator.
    if (*it == leaving) {
      enemies.erase(it);
      break;
    }
  }
  RefreshCountEnemies();
  if (enemies.empty()) StartShowWin();
}

void GameManager::MakeHeroInvulnerable() {
  if (hero) hero->NoTakingDamage();
}

std::string GameManager::LevelId() const {
  return BattleMenu::isCoop ? "coop" : AnalyticsManager::CampaignLevelId();
}

void GameManager::StartShowWin() {
  // This only tests the end flag; EndShowWin sets it. During the delay the battle therefore still
  // counts as open, and StartShowGameOver can take over.
  if (isShowWinGameOverMenu_) return;
  MakeHeroInvulnerable();
  Log::Info("Level " + LevelId() + " ended: win");
  if (AnalyticsManager* analytics = AnalyticsManager::instance()) analytics->OnEndLevel(LevelId(), "win");
  Schedule("EndShowWin", kEndDelay, [this] { EndShowWin(); });
}

void GameManager::EndShowWin() {
  isShowWinGameOverMenu_ = true;
  isWon_ = true;
  if (BattleMenu* m = menu()) m->Win();
  try {
    review::RequestReview(false);
  } catch (const std::exception&) {
    // The review prompt is a courtesy; a battle never fails for it.
  }
}

void GameManager::StartShowGameOver() {
  if (isShowWinGameOverMenu_) return;
  // Unlike the win, a defeat takes the flag at once, so neither Start method gets past its first
  // check from here on.
  isShowWinGameOverMenu_ = true;
  MakeHeroInvulnerable();
  // Drops a win that is still waiting. One scheduled a second ago would otherwise show its screen
  // half a second from now, ahead of the game over.
  CancelScheduled("EndShowWin");
  Log::Info("Level " + LevelId() + " ended: lose");
  if (AnalyticsManager* analytics = AnalyticsManager::instance()) analytics->OnEndLevel(LevelId(), "lose");
  Schedule("EndShowGameOver", kEndDelay, [this] { EndShowGameOver(); });
}

void GameManager::EndShowGameOver() {
  room::Disconnect();
  isShowWinGameOverMenu_ = true;
  if (BattleMenu* m = menu()) m->GameOver();
}

void GameManager::RefreshHealthBar(float percentage) {
  if (BattleMenu* m = menu()) m->RefreshHealthBar(percentage);
}

void GameManager::RefreshHealthBar2P(float percentage) {
  if (BattleMenu* m = menu()) m->RefreshHealthBar2P(percentage);
}

void GameManager::AddStickmanRagdoll(Vector3 pos) {
  if (prefabStickmanRagdoll) world().Spawn(prefabStickmanRagdoll, {pos.x, pos.y + 1, pos.z}, Quaternion::identity());
}

void GameManager::Restart() { world().scenes().ReloadActiveScene(); }

}  // namespace grombolt

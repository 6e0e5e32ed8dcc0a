#include "game/battle/AutoplayResult.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "game/campaign/MenuInGame.h"
#include "game/coop/BotTank.h"
#include "platform/input.h"

namespace grombolt {
namespace {

constexpr const char* kObjectName = "AutoplayResult";

}  // namespace

void AutoplayResult::Watch(const Object& tank) {
  World& world = tank.world();
  for (const AutoplayResult* referee : world.FindAll<AutoplayResult>()) {
    if (referee->object().scene() == tank.scene()) return;
  }
  world.CreateObjectIn(kObjectName, nullptr, tank.scene(), false).AddComponent<AutoplayResult>();
}

int AutoplayResult::StarsFor(int health, int fullHealth) {
  if (health <= 0) return 0;
  return MenuInGame::CountStars(health, fullHealth);
}

std::string AutoplayResult::Line(bool won, const std::string& level, std::uint64_t seed, float time, int health,
                                 int stars) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(time));
  return std::string("result: ") + (won ? "win" : "lose") + " level=" + level + " seed=" + std::to_string(seed) +
         " time=" + seconds + " health=" + std::to_string(health) + " stars=" + std::to_string(stars);
}

// The controller commits a win when it shows the win screen and a loss when the player's tank is
// destroyed; either way the end is settled once it says so.
void AutoplayResult::Start() { startTime_ = world().time().time(); }

void AutoplayResult::Frame() {
  if (reported_) return;
  const GameManager* manager = GameManager::instance.get();
  if (manager && manager->isShowWinGameOverMenu()) {
    Report(manager->isWon());
  } else if (world().time().time() - startTime_ >= kGiveUpSeconds) {
    Report(false);
  }
}

// A co-op battle fought beside the bot partner tells how the bot came out of it too.
std::string AutoplayResult::BotPartnerHealth() {
  const BotTank* bot = GameManager::botTank.get();
  return bot ? " bot=" + std::to_string(std::max(bot->countHealth, 0)) : "";
}

void AutoplayResult::Report(bool won) {
  reported_ = true;
  const HeroTank* hero = GameManager::hero.get();
  int health = hero ? std::max(hero->countHealth, 0) : 0;
  int stars = won && hero ? StarsFor(health, hero->maxCountHealth()) : 0;
  const SceneInstance* scene = object().scene();
  std::cout << Line(won, scene ? scene->name() : "", world().seed(), world().time().time() - startTime_, health, stars)
            << BotPartnerHealth() << std::endl;
  if (Input::Of(world()).autoplayEndsRun()) world().RequestQuit();
}

}  // namespace grombolt

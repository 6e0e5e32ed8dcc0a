#include "game/coop/MessageExchanger.h"

#include <cstdio>
#include <string>

#include "game/battle/BattleMenu.h"
#include "game/battle/FollowCamera.h"
#include "game/battle/GameManager.h"
#include "game/coop/BotTank.h"
#include "game/coop/CoopContract.h"
#include "game/coop/HeroCoop.h"
#include "game/coop/SpawnCoop.h"
#include "game/frontend/LoadingScreenManager.h"
#include "game/frontend/MainMenu.h"
#include "platform/roomschema.h"
#include "platform/scenes.h"
#include "platform/schema.h"

namespace grombolt {
namespace {

// A tank the bot drives has its health on the bot; the player's component keeps what it last had.
const BotTank* DrivingBot(const HeroCoop& tank) {
  if (tank.isEnabled()) return nullptr;
  const BotTank* bot = tank.GetComponent<BotTank>();
  return bot && bot->isEnabled() ? bot : nullptr;
}

}  // namespace

void MessageExchanger::Describe(ComponentKind& kind) {
  kind.Field("firstSpawn", &MessageExchanger::firstSpawn).Field("goTimeout", &MessageExchanger::goTimeout);
  room::RemoteCallable(kind, std::string(coop::call::kGo), &MessageExchanger::Go);
}

// Nothing moves, reloads or counts down until "Go".
void MessageExchanger::Created() {
  world().time().SetTimeScale(0);
  BattleMenu::isCoop = true;
}

void MessageExchanger::Start() {
  for (HeroCoop* tank : world().FindAll<HeroCoop>(true)) heros.emplace_back(tank);
  room::RoomService* service = room::RoomService::Of(world());
  if (service) listening_ = service->Listen(*this);
  if (!service || !service->isMasterClient()) {
    StartRoutine(WaitForGo());
    return;
  }
  HandOutTanks();
  if (room::NetworkView* view = GetComponent<room::NetworkView>()) view->RPC(coop::call::kGo);
}

// The tanks may not have started yet, so their views are taken from their objects.
room::NetworkView* MessageExchanger::ViewOf(const Ref<HeroCoop>& tank) {
  return tank ? tank->GetComponent<room::NetworkView>() : nullptr;
}

// The room's creator plays the first tank and the joiner the second; the transfers reach the
// joiner before "Go" does.
void MessageExchanger::HandOutTanks() {
  const int players[] = {coop::kFirstHeroPlayer, coop::kSecondHeroPlayer};
  for (std::size_t i = 0; i < heros.size() && i < std::size(players); ++i) {
    if (room::NetworkView* view = ViewOf(heros[i])) view->TransferOwnership(players[i]);
  }
}

void MessageExchanger::Go() {
  isStarted_ = true;
  if (heros.size() >= 2 && heros[0] && heros[1]) {
    const room::NetworkView* second = ViewOf(heros[1]);
    ownTank_ = second && second->IsMine() ? 1 : 0;
    HeroCoop& own = *heros[ownTank_];
    HeroCoop& partner = *heros[1 - ownTank_];
    Log::Info("Go: the battle starts; tank " + std::to_string(ownTank_ + 1) + " is mine");
    partner.OtherPlayer();
    if (own.shining) own.shining->SetActive(true);
    FollowOwnTank(own);
  }
  // Only its owner, the master, schedules enemies.
  if (firstSpawn) firstSpawn->Open();
  world().scenes().LoadScene(kMenuInGameScene, LoadSceneMode::Additive);
  world().time().SetTimeScale(1);
}

void MessageExchanger::FollowOwnTank(HeroCoop& own) {
  GameManager::hero = &own;
  if (FollowCamera* camera = world().FindFirst<FollowCamera>()) camera->target = &own.object();
}

Routine MessageExchanger::WaitForGo() {
  co_await RealSeconds(goTimeout);
  if (isStarted_) co_return;
  Log::Warning("No \"Go\" from the room's master after " + std::to_string(goTimeout) +
               " s: the master has left or cannot reach us; leaving the battle");
  BackToMainMenu();
}

void MessageExchanger::OnConnectionFail(const std::string& reason) {
  Log::Warning("Co-op connection failed: " + reason);
  BackToMainMenu();
}

// The partner's tank, the enemies and the spawners each take a departure up themselves; these lines
// tell the story of the battle's change of hands in one place of the log.
void MessageExchanger::OnPlayerLeftRoom(const room::Player& player) {
  Log::Info("Co-op: player " + std::to_string(player.number) + " has left the battle");
}

void MessageExchanger::OnMasterClientSwitched(const room::Player& newMaster) {
  if (!newMaster.isLocal) return;
  int spawners = 0;
  int enemies = 0;
  if (const GameManager* manager = GameManager::instance.get()) {
    for (const Ref<BaseTank>& enemy : manager->enemies) {
      if (!enemy) continue;
      ++(enemy->GetComponent<SpawnCoop>() ? spawners : enemies);
    }
  }
  Log::Info("Co-op: this client is now the room's master; " + std::to_string(enemies) + " enemies and " +
            std::to_string(spawners) + " spawners go on under it");
}

void MessageExchanger::BackToMainMenu() {
  MainMenu::currentPanel = MainMenu::Panels::NoInternet;
  LoadingScreenManager::LoadScene(world(), kMainMenuScene, Color::black());
}

void MessageExchanger::LogTanks() const {
  for (std::size_t i = 0; i < heros.size(); ++i) {
    const HeroCoop* tank = heros[i].get();
    if (!tank) {
      Log::Info("Co-op battle over: tank " + std::to_string(i + 1) + " destroyed");
      continue;
    }
    const BotTank* bot = DrivingBot(*tank);
    const BaseTank& body = bot ? static_cast<const BaseTank&>(*bot) : *tank;
    const Vector3 p = tank->transform().position();
    char line[200];
    std::snprintf(line, sizeof line, "Co-op battle over: tank %zu (%s) health %d/%d at (%.2f, %.2f), %d fire orders, %d shots",
                  i + 1, i == ownTank_ ? "mine" : bot ? "bot's" : "partner's", body.countHealth, body.maxCountHealth(),
                  p.x, p.z, tank->fireOrders(), tank->shotsFired());
    Log::Info(line);
  }
}

void MessageExchanger::Destroyed() {
  if (isStarted_) LogTanks();
  listening_.Reset();
  room::Disconnect();
}

}  // namespace grombolt

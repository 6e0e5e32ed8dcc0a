#include "game/arena/Pickup.h"

#include <algorithm>

#include "game/coop/BotTank.h"
#include "game/coop/CoopContract.h"
#include "game/coop/HeroCoop.h"
#include "platform/physics.h"
#include "platform/roomschema.h"
#include "platform/schema.h"

namespace grombolt {
namespace {

bool IsInRoom(const room::RoomService& service, int player) {
  const std::vector<room::Player> players = service.players();
  return std::any_of(players.begin(), players.end(), [player](const room::Player& p) { return p.number == player; });
}

}  // namespace

void Pickup::DescribePickup(ComponentKind& kind) {
  kind.Field("prefabPickUpFx", &Pickup::prefabPickUpFx);
  room::RemoteCallable(kind, std::string(coop::call::kClaimPickup), &Pickup::ClaimPickup);
}

void Pickup::Start() { view = GetComponent<room::NetworkView>(); }

void Pickup::TriggerBegin(Collider& other) {
  HeroTank* tank = LocalTank(other.bodyObject());
  if (!tank || !Wants(*tank)) return;
  if (IsMine()) {
    Take(*tank);
  } else {
    AskHolder(*tank);
  }
}

// The bot partner runs only on the client that switched it on, and the tank it drives keeps its
// view with whoever held it when the bot took over (in a bot game, the player 2 who never came), so
// the bot is recognised by its running component rather than by the view.
// GameManager::botTank names the same tank once the bot partner keeps it there.
HeroTank* Pickup::LocalTank(Object& entering) {
  if (!entering.CompareTag("Hero")) return nullptr;
  if (auto* bot = entering.GetComponent<BotTank>(); bot && bot->isEnabled()) return bot;
  auto* player = entering.GetComponent<HeroCoop>();
  if (!player || !player->isEnabled() || !player->view || !player->view->IsMine()) return nullptr;
  return player;
}

void Pickup::Take(HeroTank& tank) {
  claimant_ = {};
  if (auto* bot = dynamic_cast<BotTank*>(&tank)) {
    GiveToBot(*bot);
  } else {
    GiveToPlayer(static_cast<HeroCoop&>(tank));
  }
  RemoveForEveryone();
}

void Pickup::AskHolder(HeroTank& tank) {
  room::RoomService* service = room::RoomService::Of(world());
  if (!service) return;
  claimant_ = &tank;
  view->RPC(coop::call::kClaimPickup, {service->localPlayerNumber()});
}

void Pickup::ClaimPickup(int player) {
  room::RoomService* service = room::RoomService::Of(world());
  if (!service || !IsMine() || claimant_ || player == service->localPlayerNumber()) return;
  // Handed to someone outside the room, the crate would be nobody's to take.
  if (!IsInRoom(*service, player)) return;
  view->TransferOwnership(player);
}

// The holder has handed the crate over (or this client became the master holding it): the tank
// that asked takes it, if it still wants it; otherwise the crate stays, held here.
void Pickup::Frame() {
  if (!claimant_ || !IsMine()) return;
  HeroTank* tank = LocalTank(claimant_->object());
  claimant_ = {};
  if (tank && Wants(*tank)) Take(*tank);
}

void Pickup::RemoveForEveryone() {
  room::RoomService* service = room::RoomService::Of(world());
  if (service && view) return service->Destroy(*view);
  world().Destroy(object());
}

void Pickup::Destroyed() {
  if (!prefabPickUpFx) return;
  const Vector3 here = transform().position();
  if (Object* fx = world().Spawn(prefabPickUpFx, here, prefabPickUpFx.root()->transform().rotation())) {
    world().Destroy(*fx, kPickUpFxSeconds);
  }
}

}  // namespace grombolt

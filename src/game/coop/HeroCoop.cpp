#include "game/coop/HeroCoop.h"

#include <optional>

#include "game/battle/GameManager.h"
#include "game/campaign/LevelProgressManager.h"
#include "game/campaign/MenuInGame.h"
#include "game/coop/BotTank.h"
#include "game/coop/CoopContract.h"
#include "game/coop/CoopTankStream.h"
#include "game/coop/ResurrectionCoop.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/roomschema.h"
#include "platform/schema.h"

namespace grombolt {

void HeroCoop::Describe(ComponentKind& kind) {
  HeroTank::Describe(kind);
  kind.Field("hardsetDistance", &HeroCoop::hardsetDistance)
      .Field("synchDistance", &HeroCoop::synchDistance)
      .Field("shining", &HeroCoop::shining)
      .Field("meshRenderer", &HeroCoop::meshRenderer)
      .Field("otherPlayerTexture", &HeroCoop::otherPlayerTexture)
      .Field("maskEnemyTanksLayer", &HeroCoop::maskEnemyTanksLayer);
  room::RemoteCallable(kind, std::string(coop::call::kDoubleHealth), &HeroCoop::DoubleHealth);
  room::RemoteCallable(kind, std::string(coop::call::kNeedShoot), &HeroCoop::NeedShoot);
  room::RemoteCallable(kind, std::string(coop::call::kNeedDamage), &HeroCoop::NeedDamage);
  room::RemoteCallable(kind, std::string(coop::call::kNewWeapon), &HeroCoop::NewWeapon);
  room::RemoteCallable(kind, std::string(coop::call::kRessurection), &HeroCoop::Ressurection);
  room::RemoteCallable(kind, std::string(coop::call::kDeath), &HeroCoop::Death);
}

// Takes the place of the player tank's start: no arcing reload stretch and no local doubling —
// double health reaches both clients as a call from the owner.
void HeroCoop::Start() {
  Schedule("CheckBotGame", kCheckBotGameDelay, [this] { CheckBotGame(); });
  view = GetComponent<room::NetworkView>();
  if (room::RoomService* service = room::RoomService::Of(world())) listening_ = service->Listen(*this);
  StartInit();
  if (LevelProgressManager::instance && LevelProgressManager::isDoubleHealth && IsMine()) {
    view->RPC(coop::call::kDoubleHealth);
  }
}

void HeroCoop::DoubleHealth() {
  SetMaxCountHealth(maxCountHealth() * 2);
  countHealth *= 2;
}

// Each client aims both turrets by itself, at the nearest enemy in sight.
void HeroCoop::Frame() {
  if (!GameManager::instance) return;
  AimAtClosestEnemy();
  BaseTank::Frame();
}

void HeroCoop::AimAtClosestEnemy() {
  if (!spawnerBulletTransform) return;
  const Vector3 here = transform().position();
  Vector3 closest = Vector3::zero();  // the zero vector stands for none
  for (const Ref<BaseTank>& enemy : GameManager::instance->enemies) {
    if (!enemy) continue;
    Vector3 start = spawnerBulletTransform->transform().position();
    Vector3 target = enemy->transform().position();
    if (!IsRayCastEnemyTank(start, {target.x, start.y, target.z})) continue;
    if (closest == Vector3::zero() || Vector3::Distance(here, target) < Vector3::Distance(here, closest)) closest = target;
  }
  if (closest == Vector3::zero()) return;
  Camera* camera = Camera::main(world());
  if (!camera) return;
  Vector3 screen = camera->WorldToScreenPoint(closest);
  BaseTank::CalculateAngleTower({screen.x, screen.y}, false);
}

bool HeroCoop::IsRayCastEnemyTank(Vector3 startPos, Vector3 endPos) const {
  RaycastHit hit;
  if (!PhysicsWorld::Of(world()).Raycast(startPos, endPos - startPos, hit, kAimRayLength, maskEnemyTanksLayer)) return false;
  return hit.object && hit.object->CompareTag("Enemy");
}

void HeroCoop::CalculateAngleTower(Vector2 touchPos, bool needShoot) {
  if (!object().activeInHierarchy() || !IsMine()) return;
  if (!needShoot) {
    BaseTank::CalculateAngleTower(touchPos, false);
    return;
  }
  if (std::optional<Vector2> sub = CoopTankStream::ScreenOffset(*this, touchPos)) view->RPC(coop::call::kNeedShoot, {*sub});
}

// The call carries only a direction. An arcing shell lands where the sender aimed relative to the
// tank: the offset is laid from the tank's own screen point on this client. Every other shot flies
// along the turret and ignores the point.
void HeroCoop::NeedShoot(Vector2 sub) {
  angleTower = CoopTankStream::TowerAngle(sub);
  UpdateTowerRotation();
  Vector2 aim{0, 0};
  if (Camera* camera = Camera::main(world()); camera && isArcing()) {
    Vector3 p = camera->WorldToScreenPoint(transform().position());
    aim = {p.x + sub.x, p.y + sub.y};
  }
  ++fireOrders_;
  if (Shoot(aim)) ++shotsFired_;
}

// Only the owner decides what hits its tank; the partner's copy waits for the owner's call.
void HeroCoop::TakeDamage(int damage, BaseBullet* bullet) {
  (void)bullet;
  if (IsMine()) view->RPC(coop::call::kNeedDamage, {damage});
}

void HeroCoop::NeedDamage(int damage) {
  if ((countHealth < 0 && !isEnabled()) || !object().activeInHierarchy()) return;
  countHealth -= damage;  // negative heals, with no cap
  ShowHealthOnScreen(IsMine() && isEnabled());
  ShowHealth();
  if (countHealth <= 0) {
    Fall();
  } else if (damage > 0) {
    PlayEffect(hitSound, kHitVolume);
  }
}

void HeroCoop::ShowHealthOnScreen(bool own) const {
  GameManager* manager = GameManager::instance.get();
  if (!isHero || !manager || !object().activeInHierarchy()) return;
  float percentage = HealthShare() * 100;
  if (own) {
    manager->RefreshHealthBar(percentage);
  } else {
    manager->RefreshHealthBar2P(percentage);
  }
}

// A fallen tank waits, inactive, inside the resurrection circle its owner puts down.
void HeroCoop::Fall() {
  object().SetActive(false);
  const Vector3 p = transform().position();
  if (isHero && IsMine()) {
    if (ResurrectionCoop* circle = ResurrectionCoop::PutDown(world(), p)) circle->tank = this;
  }
  if (GameManager* manager = GameManager::instance.get()) {
    SpawnDeathEffect(*manager);
    manager->AddStickmanRagdoll(p);
  }
}

void HeroCoop::Death() {
  world().Destroy(object());
  if (IsMine() && GameManager::instance) GameManager::instance->StartShowGameOver();
}

void HeroCoop::Ressurection() {
  countHealth = maxCountHealth() / 2;
  moveVec = Vector3::zero();
  object().SetActive(true);
  ShowHealthOnScreen(IsMine());
  ShowHealth();
}

void HeroCoop::NewWeapon(TypeBullets type, int CBIndependent, float RDuration) {
  typeBullet = type;
  countBulletsIndependent = CBIndependent;
  reloadDuration = RDuration;
  if (IsMine()) {
    if (MenuInGame::RefreshBulletIcon) MenuInGame::RefreshBulletIcon();
  } else if (MenuInGame::RefreshBulletIcon2P) {
    MenuInGame::RefreshBulletIcon2P(typeBullet);
  }
}

void HeroCoop::OnSerializeView(room::Stream& stream) {
  CoopTankStream::Serialize(stream, *this, hardsetDistance, synchDistance);
}

// The departed partner's tank goes on under the bot, as it was.
void HeroCoop::OnPlayerLeftRoom(const room::Player& player) {
  (void)player;
  if (!isEnabled() || GameManager::hero.get() == this) return;
  SwitchToBot(true);
}

void HeroCoop::CheckBotGame() {
  room::RoomService* service = room::RoomService::Of(world());
  if (service && service->inRoom() && service->playerCount() == service->maxPlayers()) return;
  for (HeroCoop* tank : world().FindAll<HeroCoop>(true)) {
    if (tank != GameManager::hero.get() && tank->isEnabled()) tank->SwitchToBot(false);
  }
}

void HeroCoop::SwitchToBot(bool handOver) {
  if (BotTank* bot = GetComponent<BotTank>()) {
    if (handOver) bot->TakeOver(*this);
    bot->SetEnabled(true);
  }
  SetEnabled(false);
}

void HeroCoop::OtherPlayer() {
  if (meshRenderer) meshRenderer->material().texture = otherPlayerTexture;
}

}  // namespace grombolt

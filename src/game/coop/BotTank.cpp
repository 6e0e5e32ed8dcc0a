#include "game/coop/BotTank.h"

#include <cmath>
#include <numbers>
#include <string>

#include "game/battle/GameManager.h"
#include "game/campaign/MenuInGame.h"
#include "game/campaign/OthersManager.h"
#include "game/coop/CoopContract.h"
#include "game/coop/HeroCoop.h"
#include "game/coop/ResurrectionCoop.h"
#include "game/frontend/SoundManager.h"
#include "platform/render.h"
#include "platform/schema.h"

namespace grombolt {

namespace {

constexpr float kStill = 1e-10f;
// The weapon pickups, found by their kind's name so that the bot needs nothing else of them.
constexpr std::string_view kWeaponPickupKind = "Weapon";

std::vector<Object*> WeaponPickups(const World& world) {
  std::vector<Object*> pickups;
  for (Component* component : world.FindAll<Component>()) {
    if (component->kind() && component->kind()->name() == kWeaponPickupKind) pickups.push_back(&component->object());
  }
  return pickups;
}

}  // namespace

void BotTank::Describe(ComponentKind& kind) {
  HeroTank::Describe(kind);
  kind.Field("shootingDelay", &BotTank::shootingDelay)
      .Field("attackRange", &BotTank::attackRange)
      .Field("maskAutoAimRaycast", &BotTank::maskAutoAimRaycast)
      .Field("enemyLayer", &BotTank::enemyLayer)
      .Field("agent", &BotTank::agent);
}

// A tank handed over keeps what it had; a bot game's tank starts as a player's tank does.
void BotTank::Start() {
  if (takenOver_) {
    StartInit();
    return;
  }
  HeroTank::Start();
}

void BotTank::TakeOver(const HeroTank& tank) {
  takenOver_ = true;
  countHealth = tank.countHealth;
  SetMaxCountHealth(tank.maxCountHealth());
  NewWeapon(tank.typeBullet, tank.countBulletsIndependent, tank.reloadDuration);
  const auto weapon = static_cast<std::size_t>(typeBullet);
  const auto& weapons = EnumNames<TypeBullets>::names;
  Log::Info("The bot partner takes over " + object().name() + " with health " + std::to_string(countHealth) + "/" +
            std::to_string(maxCountHealth()) + " and the weapon " + (weapon < weapons.size() ? weapons[weapon] : "?"));
}

void BotTank::StartInit() {
  StartRoutine(Teleportation());
  StartRoutine(Shooting());
  if (animator) animator->object().transform().SetLocalRotation(Quaternion::identity());
  targetPlayerTank = FindPartner();
  if (agent) agent->SetEnabled(true);
  StartRoutine(Movement());
  if (!GameManager::botTank) GameManager::botTank = this;
  StartRoutine(FindWeapon());
  if (HeroCoop* own = GetComponent<HeroCoop>()) own->OtherPlayer();
  BaseTank::StartInit();
}

HeroCoop* BotTank::FindPartner() const {
  for (HeroCoop* tank : world().FindAll<HeroCoop>()) {
    if (&tank->object() != &object()) return tank;
  }
  return nullptr;
}

// The agent drives the bot; the hull only turns toward where the agent takes it.
void BotTank::PhysicsStep() {
  Vector3 velocity = agent ? agent->velocity() : Vector3::zero();
  bool still = velocity.sqrMagnitude() < kStill;
  if (animator) AnimateHull(isSleepMove || still);
  if (still) return;
  float heading = normalizeAngle(std::atan2(velocity.x, velocity.z) * kRadToDeg);
  TurnHull(heading, moveForce * kTurnDegreesPerForce * time().fixedDeltaTime());
}

void BotTank::Frame() {
  if (LookForTarget() && closestTarget) AimAt(*closestTarget, false);
  RefreshReloadingTimes();
}

bool BotTank::LookForTarget() {
  Ref<Object> closest = FindClosestObject(attackRange);
  if (closest == closestTarget) return false;
  closestTarget = closest;
  return true;
}

// The first enemy the search finds is taken without a sight test; a nearer one replaces it only
// when the bot can see it.
Object* BotTank::FindClosestObject(float radius) const {
  const Vector3 here = transform().position();
  const float searched = std::isinf(radius) ? kArenaReach : radius;
  std::vector<Collider*> found = PhysicsWorld::Of(world()).OverlapSphere(here, searched, enemyLayer);
  if (found.empty()) return nullptr;
  Object* best = &found.front()->object();
  float bestSq = (best->transform().position() - here).sqrMagnitude();
  for (Collider* collider : found) {
    Object& candidate = collider->object();
    Vector3 toward = candidate.transform().position() - here;
    float d = toward.sqrMagnitude();
    if (bestSq > d && SeesFirst(candidate, {here.x, kRayHeight, here.z}, toward, radius)) {
      best = &candidate;
      bestSq = d;
    }
  }
  return best;
}

bool BotTank::SeesFirst(const Object& target, Vector3 from, Vector3 toward, float length) const {
  RaycastHit hit;
  if (!PhysicsWorld::Of(world()).Raycast(from, toward, hit, length, maskAutoAimRaycast)) return false;
  return hit.object == &target;
}

bool BotTank::IsVisualContact() const {
  if (!closestTarget) return false;
  const Vector3 here = transform().position();
  const Vector3 target = closestTarget->transform().position();
  RaycastHit hit;
  const Vector3 toward = Vector3{target.x, kRayHeight, target.z} - here;
  if (!PhysicsWorld::Of(world()).Raycast(here, toward, hit, attackRange, maskAutoAimRaycast)) return false;
  return hit.object && hit.object->CompareTag("Enemy");
}

bool BotTank::ScreenPointOf(const Object& target, Vector2& point) const {
  Camera* camera = Camera::main(world());
  if (!camera) return false;
  Vector3 screen = camera->WorldToScreenPoint(target.transform().position());
  point = {screen.x, screen.y};
  return true;
}

void BotTank::AimAt(const Object& target, bool needShoot) {
  Vector2 point;
  if (ScreenPointOf(target, point)) CalculateAngleTower(point, needShoot);
}

// The arcing weapons land on the target's own point, so the aimed screen point goes with the shot.
void BotTank::CalculateAngleTower(Vector2 touchPos, bool needShoot) {
  Camera* camera = Camera::main(world());
  if (!camera) return;
  Vector3 p = camera->WorldToScreenPoint(transform().position());
  angleTower = std::atan2(touchPos.y - p.y, touchPos.x - p.x) * kRadToDeg;
  UpdateTowerRotation();
  if (needShoot && IsAccessShoot(true)) AddBullet({touchPos.x, touchPos.y, 0});
}

Routine BotTank::Shooting() {
  co_await NextFrame();
  while (true) {
    if (closestTarget && IsVisualContact()) AimAt(*closestTarget, true);
    co_await Seconds(shootingDelay);
  }
}

Vector3 BotTank::RandomUnitVector() {
  Random& random = world().random();
  float z = random.Range(-1.0f, 1.0f);
  float angle = random.Range(0.0f, 2 * std::numbers::pi_v<float>);
  float ring = std::sqrt(std::max(0.0f, 1 - z * z));
  return {ring * std::cos(angle), ring * std::sin(angle), z};
}

// A point drawn round another in space is taken on the ground under it: the mesh has no point
// metres above or below the arena floor.
void BotTank::SetDestination(Vector3 destination) {
  if (agent && agent->isActiveAndEnabled()) agent->SetDestination({destination.x, transform().position().y, destination.z});
}

Routine BotTank::Movement() {
  while (targetPlayerTank) {
    Object& partner = targetPlayerTank->object();
    if (isAgentDestinationHero && agent) {
      SetDestination(partner.transform().position() + RandomUnitVector() * (agent->stoppingDistance + kFollowMargin));
    }
    if (!partner.activeInHierarchy()) {
      // The partner is down: hold its circle, where it fell, until it is back.
      isAgentDestinationHero = false;
      float stopping = agent ? agent->stoppingDistance : 0;
      float mass = rigBody ? rigBody->mass : 0;
      if (agent) agent->stoppingDistance = 0;
      if (rigBody) rigBody->mass = kHoldingMass;
      SetDestination(partner.transform().position());
      while (targetPlayerTank && !targetPlayerTank->object().activeInHierarchy()) co_await NextFrame();
      if (!targetPlayerTank) co_return;
      if (agent) agent->stoppingDistance = stopping;
      if (rigBody) rigBody->mass = mass;
      isAgentDestinationHero = true;
    }
    co_await Seconds(world().random().Range(kShortestFollowWait, kLongestFollowWait));
  }
}

// A teleport the partner took is driven onto; the teleport itself moves the bot and switches its
// agent off, and the agent comes back on at the far end.
Routine BotTank::Teleportation() {
  while (true) {
    co_await Seconds(kTeleportPoll);
    if (teleportPositions.empty() || !agent) continue;
    isAgentDestinationHero = false;
    SetDestination(teleportPositions.front());
    float stopping = agent->stoppingDistance;
    agent->stoppingDistance = 0;
    while (agent && agent->isEnabled()) {
      if (agent->remainingDistance() < kTeleportArrived) {
        co_await Seconds(kTeleportSettle);
        if (agent && agent->isEnabled()) {
          // The teleport was resting: step aside and drive onto it again.
          SetDestination(teleportPositions.front() + RandomUnitVector() * kTeleportStepAside);
          co_await Seconds(kTeleportRetry);
          SetDestination(teleportPositions.front());
        }
      }
      co_await NextFrame();
    }
    co_await NextPhysicsStep();
    if (!agent) co_return;
    agent->SetEnabled(true);
    teleportPositions.erase(teleportPositions.begin());
    agent->stoppingDistance = stopping;
    isAgentDestinationHero = true;
  }
}

Routine BotTank::FindWeapon() {
  co_await Seconds(kFirstWeaponLook);
  if (typeBullet != TypeBullets::OneBounce) co_return;
  isAgentDestinationHero = false;
  while (typeBullet == TypeBullets::OneBounce) {
    std::vector<Object*> pickups = WeaponPickups(world());
    if (pickups.empty()) break;
    SetDestination(pickups.front()->transform().position());
    co_await Seconds(kWeaponLookInterval);
  }
  isAgentDestinationHero = true;
}

void BotTank::NewWeapon(TypeBullets type, int CBIndependent, float RDuration) {
  typeBullet = type;
  countBulletsIndependent = CBIndependent;
  reloadDuration = RDuration;
  if (MenuInGame::RefreshBulletIcon2P) MenuInGame::RefreshBulletIcon2P(typeBullet);
}

void BotTank::SetTeleportPosition(Vector3 currentPosition) { teleportPositions.push_back(currentPosition); }

bool BotTank::CanTeleport(Vector3 tpPosition) const {
  for (Vector3 recorded : teleportPositions) {
    if ((recorded - tpPosition).sqrMagnitude() < kSamePlaceSq) return true;
  }
  return false;
}

// The bot's damage is decided here, on the one client that runs it; a negative value heals.
void BotTank::TakeDamage(int damage, BaseBullet* bullet) {
  (void)bullet;
  if (countHealth < 0) return;
  countHealth -= damage;
  // The screen's partner bar shows the bot whether or not its tank carries a bar of its own.
  ShowHealthOnPartnerBar(HealthShare() * 100);
  if (countHealth <= 0) {
    Fall();
    return;
  }
  PlayEffect(hitSound, kHitVolume);
}

void BotTank::ShowHealthOnPartnerBar(float percentage) const {
  if (GameManager::instance) GameManager::instance->RefreshHealthBar2P(percentage);
}

// The bot falls into a resurrection circle of its own, which the player can bring it back from.
void BotTank::Fall() {
  object().SetActive(false);
  const Vector3 p = transform().position();
  // A missing circle template is logged by the room service; the bot then stays down.
  if (ResurrectionCoop* circle = ResurrectionCoop::PutDown(world(), p)) circle->bot = this;
  if (GameManager* manager = GameManager::instance.get()) {
    manager->AddStickmanRagdoll(p);
    const Template& effect = manager->prefabEffectDead;
    if (effect) {
      Transform& own = effect.root()->transform();
      world().Spawn(effect, {p.x, own.position().y, p.z}, own.rotation());
    }
    if (SoundManager::instance) SoundManager::instance->Explosion();
  }
}

void BotTank::Resurrection() {
  object().SetActive(true);
  StartRoutine(Res());
}

Routine BotTank::Res() {
  countHealth = maxCountHealth();
  co_await NextPhysicsStep();
  StartInit();
  countHealth = maxCountHealth() / 2;
  float half = static_cast<float>(maxCountHealth() / 2);
  if (maxCountHealth() > 0) ShowHealthOnPartnerBar(half / static_cast<float>(maxCountHealth()) * 100);
}

}  // namespace grombolt

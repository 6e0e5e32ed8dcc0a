/*
 * Drives a tank, aims its turret, fires its barrels and takes it from damage to death, for the
 * hero and the enemies alike. MoveTo only stores a course, which UpdateTankPosition turns into
 * velocity and hull heading; Frame separately counts down the reload slots and reapplies the
 * turret's aim. A shot goes from CalculateAngleTower through Shoot, which needs a free reload
 * slot, to one spawn per barrel. The isHero flag decides which health display and which battle
 * ending a hit leads to.
 */
#include "game/battle/BaseTank.h"

#include <cmath>

#include "game/battle/GameManager.h"
#include "game/campaign/OthersManager.h"
#include "game/frontend/SoundManager.h"
#include "game/battle/Shot.h"
#include "platform/render.h"
#include "platform/schema.h"

namespace grombolt {

namespace {

// Compared with squared lengths, so a course shorter than 1e-5 counts as standing still.
constexpr float kResting = 1e-10f;

}  // namespace

void BaseTank::Describe(ComponentKind& kind) {
  kind.Field("moveForce", &BaseTank::moveForce)
      .Field("maxForce", &BaseTank::maxForce)
      .Field("tankTowerObject", &BaseTank::tankTowerObject)
      .Field("bulletPrefab", &BaseTank::bulletPrefab)
      .Field("spawnerBulletTransform", &BaseTank::spawnerBulletTransform)
      .Field("animator", &BaseTank::animator)
      .Field("animSpeedCorrector", &BaseTank::animSpeedCorrector)
      .Field("countBulletsIndependent", &BaseTank::countBulletsIndependent)
      .Field("reloadDuration", &BaseTank::reloadDuration)
      .Field("needStartReloading", &BaseTank::needStartReloading)
      .Field("countHealth", &BaseTank::countHealth)
      .Field("addedAngle", &BaseTank::addedAngle)
      .Field("healthBar", &BaseTank::healthBar)
      .Field("isHero", &BaseTank::isHero)
      .Field("startAngleTowerObject", &BaseTank::startAngleTowerObject)
      .Field("isSleepMove", &BaseTank::isSleepMove)
      .Field("shootSound", &BaseTank::shootSound)
      .Field("shootVolume", &BaseTank::shootVolume)
      .Field("hitSound", &BaseTank::hitSound);
}

void BaseTank::Start() { StartInit(); }

void BaseTank::StartInit() {
  // Die takes an enemy off this count again through DecreaseEnemyTanks, so the two calls have to
  // stay paired.
  if (!isHero && GameManager::instance) GameManager::instance->IncreaseEnemyTanks(this);
  audioSource = GetComponent<AudioSource>();
  if (audioSource && SoundManager::instance && SoundManager::instance->soundSource) {
    audioSource->mute = SoundManager::instance->soundSource->mute;
  }
  RememberFullHealth();
  FillReloadSlots();
  rigBody = GetComponent<Rigidbody>();
  if (Transform* t = tower()) angleTower = t->eulerAngles().z - addedAngle;
}

// The first call fixes the full health and later ones change nothing. TakeDamage calls it too, so
// a hit that lands before Start is still measured against the undamaged value.
void BaseTank::RememberFullHealth() {
  if (fullHealthKnown_) return;
  maxCountHealth_ = countHealth;
  fullHealthKnown_ = true;
}

float BaseTank::HealthShare() const {
  return maxCountHealth_ > 0 ? static_cast<float>(countHealth) / static_cast<float>(maxCountHealth_) : 0;
}

void BaseTank::FillReloadSlots() {
  // A slot holds the seconds until it can fire, and 0 or less means ready. A negative bullet count
  // gives no slots.
  reloadingTimes.assign(static_cast<std::size_t>(std::max(countBulletsIndependent, 0)), 0.0f);
  if (!needStartReloading) return;
  for (float& slot : reloadingTimes) {
    slot = reloadDuration;
    if (!isHero) {
      float jitter = kStartReloadJitter * reloadDuration;
      // Each enemy slot gets its own random offset, so enemies that start together do not all fire
      // at the same moment.
      slot += world().random().Range(-jitter, jitter);
    }
  }
}

// Weapon pickups may add slots after the start; new ones are ready at once.
void BaseTank::GrowReloadSlots() {
  if (countBulletsIndependent > static_cast<int>(reloadingTimes.size())) {
    reloadingTimes.resize(static_cast<std::size_t>(countBulletsIndependent), 0.0f);
  }
}

void BaseTank::Frame() {
  RefreshReloadingTimes();
  UpdateTowerRotation();
}

void BaseTank::UpdateTankPosition() {
  bool resting = isSleepMove || moveVec.sqrMagnitude() < kResting;
  if (animator) AnimateHull(resting);
  // A sleeping tank is stopped and left facing as it was, but its stored course stays and applies
  // again once it wakes.
  if (isSleepMove) {
    if (rigBody) rigBody->SetVelocity(Vector3::zero());
    return;
  }
  // Caps the length and keeps the direction: with maxForce 1, a course of (3, 0, 4) becomes (0.6,
  // 0, 0.8).
  if (moveVec.magnitude() > maxForce) moveVec = moveVec.normalized() * maxForce;
  if (rigBody) rigBody->SetVelocity(moveVec * moveForce);
  // A zero course has no direction; atan2(0, 0) would give heading 90 and swing a standing hull
  // round to it.
  if (moveVec.sqrMagnitude() >= kResting) TurnHull(moveForce * kTurnDegreesPerForce * time().deltaTime());
}

void BaseTank::AnimateHull(bool resting) {
  animator->speed = resting ? 1 : animSpeedCorrector;
  animator->SetBool("Walking", !resting);
  if (!audioSource) return;
  if (resting) {
    audioSource->Stop();
  } else if (!audioSource->isPlaying()) {
    audioSource->Play();
  }
}

// Turns by at most `step` degrees. With 90 degrees left and a step of 6, the slerp goes 6/90 of
// the way, which is 6 degrees; the cap at 1 prevents overshooting. The check for nothing remaining
// also avoids dividing by zero.
void BaseTank::TurnHull(float step) {
  float heading = normalizeAngle(std::atan2(moveVec.x, moveVec.z) * kRadToDeg + 90);
  Quaternion target = Quaternion::AngleAxis(heading, Vector3::up());
  Quaternion current = transform().rotation();
  float remaining = Quaternion::Angle(current, target);
  if (remaining <= 0) {
    transform().SetRotation(target);
    return;
  }
  transform().SetRotation(Quaternion::Slerp(current, target, std::min(1.0f, step / remaining)));
}

// Wraps into -180 up to but not including 180: 270 becomes -90, and 180 becomes -180.
float BaseTank::normalizeAngle(float value) {
  while (value < -180) value += 360;
  while (value >= 180) value -= 360;
  return value;
}

// Maps the stick to the ground: up (0, 1) drives along -x and right (1, 0) along +z. The course
// holds until the next call.
void BaseTank::MoveTo(Vector2 ax) { moveVec = {-ax.y, 0, ax.x}; }

void BaseTank::CalculateAngleTower(Vector2 touchPos, bool needShoot) {
  Camera* camera = Camera::main(world());
  if (camera) {
    Vector3 s = camera->WorldToScreenPoint(transform().position());
    // The -90 makes straight up on the screen angle 0, so a touch directly right of the tank gives
    // -90. The turret is then turned before Shoot, which reads the barrels as they stand.
    angleTower = std::atan2(touchPos.y - s.y, touchPos.x - s.x) * kRadToDeg - 90;
  }
  UpdateTowerRotation();
  if (needShoot) Shoot(touchPos);
}

void BaseTank::SetAngleTower(Vector2 direction) {
  angleTower = std::atan2(direction.y, direction.x) * kRadToDeg - 90;
  UpdateTowerRotation();
}

void BaseTank::UpdateTowerRotation() {
  Transform* t = tower();
  if (!t) return;
  Vector3 local = t->localEulerAngles();
  // The hull's yaw is added afresh on every call, so angleTower itself stays independent of hull
  // turns: an aim of -90 with the hull at 30 gives a local z of -60.
  t->SetLocalEulerAngles({local.x, local.y, angleTower + transform().eulerAngles().y});
}

bool BaseTank::Shoot(Vector2 touchPos) {
  if (!IsAccessShoot(true)) return false;
  AddBullet({touchPos.x, touchPos.y, 0});
  return true;
}

// Takes the first ready slot and leaves the others ready. With needSetReloadTime false it only
// asks, and no reload is charged. Growing the slots first keeps the index within the vector.
bool BaseTank::IsAccessShoot(bool needSetReloadTime) {
  GrowReloadSlots();
  for (int i = 0; i < countBulletsIndependent; ++i) {
    float& slot = reloadingTimes[static_cast<std::size_t>(i)];
    if (slot <= 0) {
      // What the slot ran past ready counts toward this reload.
      if (needSetReloadTime) slot += reloadDuration;
      return true;
    }
  }
  return false;
}

// A slot that comes ready during a frame keeps what it ran past ready, so that a trigger held down
// fires at the reload's pace whatever the frame rate; one left unused for a frame settles at 0, so
// idling banks no burst.
void BaseTank::RefreshReloadingTimes() {
  if (countBulletsIndependent <= 0) return;
  float frame = time().deltaTime();
  // With 0.01 s left and a 0.03 s frame the slot becomes -0.02; firing then sets it to
  // reloadDuration - 0.02, while leaving it unused resets it to 0 next frame.
  for (float& slot : reloadingTimes) slot = slot > 0 ? slot - frame : 0;
}

void BaseTank::AddBullet(Vector3 position) {
  if (!spawnerBulletTransform) return;
  // The whole volley costs the one slot already taken in Shoot, and the kick-back and sound play
  // once for all barrels.
  for (Transform* barrel : spawnerBulletTransform->transform().children()) {
    Fire(bulletPrefab, *barrel, position);
  }
  PlayShotAnimation();
}

Shot* BaseTank::SpawnShot(const Template& prefab, Vector3 position, Quaternion rotation, Vector3 target) {
  if (!prefab) return nullptr;
  Object* shot = world().Spawn(prefab, position, rotation);
  Shot* bullet = shot ? shot->GetComponent<Shot>() : nullptr;
  if (bullet) {
    // The layer comes first because StartBeforeWalls builds its collision mask from it, and the
    // shot is moved to its final start before it is launched.
    bullet->SetLayer(isHero);
    StartBeforeWalls(*shot);
    bullet->Shoot(target);
  }
  return bullet;
}

// The muzzles stand beyond the hull, so with the tank against a wall they are inside it or past
// it. A shot whose way out from the turret crosses something it would hit starts just before
// that, and meets it as it would have in flight.
void BaseTank::StartBeforeWalls(Object& shot) {
  auto* collider = shot.GetComponent<Collider>();
  if (!collider) return;
  Vector3 muzzle = shot.transform().position();
  Vector3 from = tower() ? tower()->position() : transform().position();
  // Levels the ray at the muzzle's height, so it follows the way out and not the slope from the
  // turret's pivot.
  from.y = muzzle.y;
  Vector3 way = muzzle - from;
  float length = way.magnitude();
  if (length < kShortestWayOut) return;
  LayerMask touched = world().project().CollisionMask(shot.layer());
  for (const RaycastHit& hit : PhysicsWorld::Of(world()).RaycastAll(from, way, length, touched)) {
    if (hit.collider->isTrigger || hit.object == &object() || hit.collider == collider) continue;
    Vector3 size = Vector3::Scale(collider->halfExtents(), shot.transform().lossyScale());
    float extent = std::max({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)});
    // Backs off by the shot's largest scaled half extent: a hit at 1.0 with an extent of 0.2
    // starts it 0.8 out. The floor of 0 keeps it from starting behind the turret.
    shot.transform().SetPosition(from + way / length * std::max(0.0f, hit.distance - extent));
    return;
  }
}

void BaseTank::Fire(const Template& prefab, Transform& barrel, Vector3 target) {
  SpawnShot(prefab, barrel.position(), barrel.rotation(), target);
  PlayMuzzleFlash(barrel);
}

void BaseTank::PlayMuzzleFlash(Transform& barrel) {
  if (auto* flash = barrel.object().GetComponentInChildren<ParticleSystem>()) flash->Play();
}

void BaseTank::PlayShotAnimation() {
  TowerKickBack();
  PlayEffect(shootSound, shootVolume);
}

void BaseTank::PlayEffect(const AudioClip& clip, float volume) const {
  if (OthersManager::instance && OthersManager::instance->info.isSound && SoundManager::instance) {
    SoundManager::instance->PlaySound(clip, volume);
  }
}

void BaseTank::TowerKickBack() {
  Transform* t = tower();
  if (!t) return;
  float a = (t->localEulerAngles().z + startAngleTowerObject) * kDegToRad;
  // Starts from the stored rest position, not the current one, so kicks that overlap do not add up
  // to a drift.
  Vector3 pos1 = startPositionTowerObject;
  Vector3 pos2 = pos1 + Vector3{std::sin(a) * kKickBackDistance, -std::cos(a) * kKickBackDistance, 0};
  StartRoutine(TowerKickBack(pos1, pos2, kKickBackSeconds));
}

// Runs out to pos2 and back to pos1, each leg lasting `time` seconds. The positions are passed by
// value because the coroutine goes on after its caller has returned.
Routine BaseTank::TowerKickBack(Vector3 pos1, Vector3 pos2, float time) {
  for (Vector3 from : {pos1, pos2}) {
    Vector3 to = from == pos1 ? pos2 : pos1;
    for (float t = 0; t < 1; t += this->time().deltaTime() / time) {
      if (Transform* turret = tower()) turret->SetLocalPosition(Vector3::Lerp(from, to, t));
      co_await NextFrame();
    }
  }
}

void BaseTank::TakeDamage(int damage, BaseBullet* bullet) {
  (void)bullet;
  // A tank at exactly 0 is as dead as one below: the second shell of a pair changes nothing.
  if (isDestroyed_) return;
  RememberFullHealth();
  countHealth -= damage;
  // The manager gets a percentage: 3 health left of 5 is passed as 60.
  if (isHero && GameManager::instance) GameManager::instance->RefreshHealthBar(HealthShare() * 100);
  ShowHealth();
  if (countHealth <= 0) {
    Die();
    return;
  }
  PlayEffect(hitSound, kHitVolume);
}

void BaseTank::ShowHealth() {
  if (!healthBar) return;
  Vector3 scale = healthBar->transform().localScale();
  scale.x = HealthShare() * kHealthBarLength;
  healthBar->transform().SetLocalScale(scale);
}

void BaseTank::Die() {
  // Set before anything else, so a hit arriving during the steps below returns early from
  // TakeDamage and cannot count the death twice.
  isDestroyed_ = true;
  if (GameManager* manager = GameManager::instance.get()) {
    if (isHero) {
      manager->StartShowGameOver();
    } else {
      manager->DecreaseEnemyTanks(this);
    }
    manager->AddStickmanRagdoll(transform().position());
    SpawnDeathEffect(*manager);
  }
  world().Destroy(object());
}

void BaseTank::SpawnDeathEffect(const GameManager& manager) {
  const Template& effect = manager.prefabEffectDead;
  if (effect) {
    Transform& own = effect.root()->transform();
    Vector3 p = transform().position();
    // Takes the tank's x and z but the template's own height and rotation. The effect is a
    // separate object with its own timed removal, so it outlasts the tank.
    if (Object* spawned = world().Spawn(effect, {p.x, own.position().y, p.z}, own.rotation())) {
      world().Destroy(*spawned, kDeathEffectSeconds);
    }
  }
  if (SoundManager::instance) SoundManager::instance->Explosion();
}

void BaseTank::ExplosionDamage(int damage) { TakeDamage(damage, nullptr); }

}  // namespace grombolt

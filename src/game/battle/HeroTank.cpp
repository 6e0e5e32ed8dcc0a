/*
 * Adds to BaseTank what is particular to the player: keyboard and mouse driving outside a battle,
 * a choice of weapons and the refusal of damage. AddBullet branches on typeBullet: OneBounce stays
 * with the base class, Triple fires from all barrels at once, and the others go through
 * FireSingle, which takes barrels in turn. Curve and FireBall first convert the screen point to a
 * ground point, so their target is in world space, while the other weapons pass the position on
 * unchanged.
 */
#include "game/battle/HeroTank.h"

#include "game/battle/AutoPilot.h"
#include "game/battle/GameManager.h"
#include "game/campaign/LevelProgressManager.h"
#include "game/campaign/OthersManager.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/schema.h"

namespace grombolt {

void HeroTank::Describe(ComponentKind& kind) {
  BaseTank::Describe(kind);
  kind.Field("typeBullet", &HeroTank::typeBullet)
      .Field("bulletPrefabTriple", &HeroTank::bulletPrefabTriple)
      .Field("bulletPrefabCurve", &HeroTank::bulletPrefabCurve)
      .Field("bulletPrefabFireBall", &HeroTank::bulletPrefabFireBall)
      .Field("bulletPrefabPower", &HeroTank::bulletPrefabPower)
      .Field("bulletPrefabMachineGun", &HeroTank::bulletPrefabMachineGun)
      .Field("bulletPrefabFrisbee", &HeroTank::bulletPrefabFrisbee)
      .Field("maxCurveDistance", &HeroTank::maxCurveDistance_)
      .Field("checkHit1", &HeroTank::checkHit1)
      .Field("checkHit2", &HeroTank::checkHit2)
      .Field("transformAim1", &HeroTank::transformAim1)
      .Field("transformAim2", &HeroTank::transformAim2);
}

// A tank put on show with its component off (a menu's diorama) is nobody's tank to drive.
void HeroTank::Created() {
  if (!isEnabled()) return;
  GameManager::hero = this;
  if (Input::Of(world()).autoplay()) object().AddComponent<AutoPilot>();
}

void HeroTank::Start() {
  StartInit();
  // The factor is applied once, for the weapon held at the start: a reload of 1 second becomes
  // 1.4. Changing typeBullet later does not by itself change the reload.
  if (isArcing()) reloadDuration *= kArcingReloadFactor;
  if (LevelProgressManager::instance && LevelProgressManager::isDoubleHealth) {
    // Maximum and current health double together, which keeps the share left the same: 2 of 3
    // becomes 4 of 6.
    SetMaxCountHealth(maxCountHealth() * 2);
    countHealth *= 2;
  }
}

// Outside a battle (a showroom, the editor) the tank drives itself from the keyboard and mouse;
// in a battle only the on-screen controls move it.
bool HeroTank::DrivenByKeyboardAndMouse() const { return !OthersManager::IsTouchControl() && !GameManager::instance; }

void HeroTank::PhysicsStep() {
  if (DrivenByKeyboardAndMouse()) {
    const Input& input = Input::Of(world());
    // The tank's forward is -X, so pushing up (Vertical 1) gives x = -1, and Horizontal runs along
    // Z.
    moveVec = {-input.GetAxis("Vertical"), 0, input.GetAxis("Horizontal")};
  }
  UpdateTankPosition();
}

void HeroTank::Frame() {
  if (DrivenByKeyboardAndMouse()) {
    const Input& input = Input::Of(world());
    if (input.GetMouseButtonDown(0)) CalculateAngleTower(input.mousePosition(), true);
  }
  BaseTank::Frame();
}

Vector3 HeroTank::ConvertToWorldPosition(Vector2 screenPosition) const {
  Camera* camera = Camera::main(world());
  if (!camera) return Vector3::zero();
  Ray ray = camera->ScreenPointToRay(screenPosition);
  // The ground is the plane y = 0. A ray almost level with it would divide by nearly zero, so its
  // origin is returned instead. Otherwise an origin 50 high with direction y of -0.5 meets the
  // ground at distance 100.
  if (std::fabs(ray.direction.y) < 1e-6f) return ray.origin;
  float distance = -ray.origin.y / ray.direction.y;
  return ray.origin + ray.direction * distance;
}

void HeroTank::Disabled() { isSleepMove = true; }

void HeroTank::NoTakingDamage() { noTakingDamage_ = true; }

void HeroTank::TakeDamage(int damage, BaseBullet* bullet) {
  // Leaves before the base class hears of the hit, so no health is taken. Nothing in this class
  // clears the flag again.
  if (noTakingDamage_) return;
  BaseTank::TakeDamage(damage, bullet);
}

Transform* HeroTank::AlternatingBarrel() {
  if (!spawnerBulletTransform || spawnerBulletTransform->transform().childCount() == 0) return nullptr;
  Transform& spawner = spawnerBulletTransform->transform();
  // The flag starts true, so with two barrels the first shot leaves child 1 and the next child 0.
  // A single barrel fires every time although the flag still flips, and children past the second
  // are not used here.
  Transform* barrel = spawner.childCount() > 1 && LeftGunNow_ ? spawner.child(1) : spawner.child(0);
  LeftGunNow_ = !LeftGunNow_;
  return barrel;
}

void HeroTank::AddBullet(Vector3 position) {
  // There is no default case: a new weapon type fires nothing until it is added here.
  switch (typeBullet) {
    case TypeBullets::OneBounce:
      BaseTank::AddBullet(position);
      break;
    case TypeBullets::Triple:
      FireTriple(position);
      break;
    case TypeBullets::Curve:
      FireArcing(bulletPrefabCurve, position);
      break;
    case TypeBullets::FireBall:
      FireArcing(bulletPrefabFireBall, position);
      break;
    case TypeBullets::Power:
      FireSingle(bulletPrefabPower, position);
      break;
    case TypeBullets::MachineGun:
      FireSingle(bulletPrefabMachineGun, position);
      break;
    case TypeBullets::Frisbee:
      FireSingle(bulletPrefabFrisbee, position);
      break;
  }
}

// Two shells from each barrel, their yaws 5 degrees apart and stepped by barrel: with two
// barrels, four shells in three directions.
void HeroTank::FireTriple(Vector3 position) {
  if (!spawnerBulletTransform) return;
  Transform& spawner = spawnerBulletTransform->transform();
  Vector3 e = spawner.eulerAngles();
  for (std::size_t k = 0; k < spawner.childCount(); ++k) {
    Transform& barrel = *spawner.child(k);
    for (int j : {-1, 0}) {
      // Relative to the spawner, barrel 0 fires at +5 and 0 degrees and barrel 1 at 0 and -5, so
      // the middle direction gets two shells. The index is made signed first, because adding -1 to
      // an unsigned 0 would wrap around.
      float yaw = e.y - kTripleSpreadDegrees * static_cast<float>(static_cast<int>(k) + j);
      SpawnShot(bulletPrefabTriple, barrel.position(), Quaternion::Euler({e.x, yaw, e.z}), position);
    }
    PlayMuzzleFlash(barrel);
    PlayShotAnimation();
  }
}

Vector3 HeroTank::ArcingTarget(Vector3 screenPoint) const {
  Vector3 target = ConvertToWorldPosition({screenPoint.x, screenPoint.y});
  Vector3 p = transform().position();
  float d = Vector3::Distance(p, target);
  // A target 1.5 units away is pushed out along its own direction to 3. The test for d > 0 keeps
  // an exact hit on the tank's position from dividing by zero.
  if (d < kNearestArcingTarget) {
    // A target right under the tank has no direction; the shell then lands straight ahead.
    Vector3 away = d > 0 ? (target - p) / d : transform().TransformDirection({-1, 0, 0});
    return p + away * kNearestArcingTarget;
  }
  // A target too far off is pulled back along the same line: at 30 units with a limit of 15, the
  // shell lands halfway.
  if (d > maxCurveDistance_) return p + (target - p) * maxCurveDistance_ / d;
  return target;
}

void HeroTank::FireArcing(const Template& prefab, Vector3 screenPoint) { FireSingle(prefab, ArcingTarget(screenPoint)); }

void HeroTank::FireSingle(const Template& prefab, Vector3 position) {
  Transform* barrel = AlternatingBarrel();
  // With no spawner or no barrels there is neither a shot nor its animation.
  if (!barrel) return;
  Fire(prefab, *barrel, position);
  PlayShotAnimation();
}

}  // namespace grombolt

#include "game/battle/AutoPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/battle/AutoplayResult.h"
#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"
#include "game/battle/ScreenAim.h"

namespace grombolt {
namespace {

// An unreachable enemy is chosen only when no other is left.
constexpr float kUnreachablePenalty = 1000;
// A hidden enemy takes no harm: one this much farther away is worth more.
constexpr float kHiddenPenalty = 30;

bool Breakable(const Object& object) { return object.GetComponent<ExplosionListener>() != nullptr; }

// Tanks move out of the way; what is fixed or pushed by code blocks it, except the breakable walls,
// which the bot shoots down as it comes to them.
bool BlocksTheWay(const Collider& collider) {
  const Rigidbody* body = collider.attachedRigidbody();
  if (!body) return !Breakable(collider.object());
  return body->isKinematic;
}

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// A world direction on the ground as a screen angle: on screen world −X is up and +Z right.
float ScreenDegrees(Vector3 direction) { return std::atan2(-direction.x, direction.z) * kRadToDeg; }

// The shorter turn from one angle to another, in [−180, 180).
float DeltaDegrees(float from, float to) {
  float delta = std::fmod(to - from, 360.0f);
  if (delta < -180) delta += 360;
  if (delta >= 180) delta -= 360;
  return delta;
}

}  // namespace

LayerMask AutoPilot::MaskOf(std::initializer_list<const char*> layers) const {
  LayerMask mask;
  for (const char* layer : layers) {
    int index = world().project().LayerIndex(layer);
    if (index >= 0) mask.bits |= LayerMask::Of(index).bits;
  }
  return mask;
}

void AutoPilot::Start() {
  sightMask_ = MaskOf({"Enemy", "Wall", "Default"});
  shotMask_ = MaskOf({"BulletEnemy"});
  progressMark_ = transform().position();
  AutoplayResult::Watch(object());
}

void AutoPilot::LateFrame() {
  HeroTank* hero = GetComponent<HeroTank>();
  float delta = world().time().deltaTime();
  // Of a co-op arena's two tanks only this client's own is driven: the partner's follows its
  // owner's stream, or the bot partner.
  if (!hero || hero != GameManager::hero.get() || hero->isSleepMove || delta <= 0) return;
  remapIn_ -= delta;
  if (remapIn_ <= 0) {
    NavigationWorld::Of(world()).ForgetPathMeshes();
    remapIn_ = kRemapSeconds;
  }
  replanIn_ -= delta;
  if (replanIn_ <= 0 || !target_) {
    Replan(*hero);
    replanIn_ = kReplanSeconds;
  }
  // Eased toward the course wanted, so that the hull sweeps round instead of snapping about.
  Vector3 wanted = Course(*hero, delta);
  course_ = course_ + (wanted - course_) * std::min(1.0f, delta * kSteering);
  Drive(*hero, course_);
  AimAndFire(*hero, delta);
}

void AutoPilot::Replan(const HeroTank& hero) {
  GameManager* manager = GameManager::instance.get();
  float best = std::numeric_limits<float>::infinity();
  target_ = {};
  path_ = {};
  if (!manager) return;
  for (const Ref<BaseTank>& enemy : manager->enemies) {
    // A spawner behind its shield takes no hits: the bot waits for it to open.
    if (!enemy || enemy->countHealth <= 0 || enemy->Shielded()) continue;
    NavPath path = PathTo(hero, *enemy);
    float straight = Vector3::Distance(Flat(hero.transform().position()), Flat(enemy->transform().position()));
    float cost = path.corners.empty() ? kUnreachablePenalty * 2 + straight
                                      : path.Length() + (path.complete ? 0 : kUnreachablePenalty);
    // What can be hit from here now comes first; an enemy hidden under its cover waits.
    if (InRange(hero, *enemy)) cost = straight;
    if (IsHidden(*enemy)) cost += kHiddenPenalty;
    if (cost < best) {
      best = cost;
      target_ = enemy;
      path_ = std::move(path);
    }
  }
  corner_ = 0;
}

NavPath AutoPilot::PathTo(const HeroTank& hero, const BaseTank& enemy) {
  PathRules rules{kBodyRadius, kClimb, BlocksTheWay};
  return NavigationWorld::Of(world()).FindPath(hero.transform().position(), enemy.transform().position(), rules);
}

// A hidden enemy comes up only for a tank it can see, so the bot must go where they see each other
// even with a weapon that reaches over walls.
bool AutoPilot::InRange(const HeroTank& hero, const BaseTank& enemy) const {
  float distance = Vector3::Distance(Flat(hero.transform().position()), Flat(enemy.transform().position()));
  if (hero.isArcing() && !IsHidden(enemy)) return distance <= kArcingRange;
  return distance <= kSightRange && Sees(hero, enemy);
}

bool AutoPilot::IsHidden(const BaseTank& enemy) { return enemy.animator && enemy.animator->GetBool("Hided"); }

Vector3 AutoPilot::Muzzle(const HeroTank& hero) const {
  return hero.spawnerBulletTransform ? hero.spawnerBulletTransform->transform().position() : hero.transform().position();
}

// A ray from the muzzle, level with it, as the enemies look for the player's tank.
bool AutoPilot::Sees(const HeroTank& hero, const BaseTank& enemy) const {
  Vector3 origin = Muzzle(hero);
  Vector3 direction = enemy.transform().position() - origin;
  direction.y = 0;
  RaycastHit hit;
  if (!PhysicsWorld::Of(world()).Raycast(origin, direction, hit, kSightRange, sightMask_)) return false;
  return hit.object && hit.object->GetComponentInParent<BaseTank>() == &enemy;
}

Vector3 AutoPilot::Course(const HeroTank& hero, float delta) {
  Vector3 course;
  if (unstickFor_ > 0) {
    unstickFor_ -= delta;
    course = unstickCourse_;
  } else if (const BaseTank* enemy = target_.get(); enemy && InRange(hero, *enemy)) {
    course = CombatCourse(hero, *enemy);
  } else {
    course = PathCourse(hero);
  }
  course = AvoidDangers(hero, DodgeShots(hero, AvoidWalls(hero, course)));
  WatchProgress(hero, course, delta);
  circleFor_ -= delta;
  return course;
}

// Circles the enemy so that its shots meet empty ground, drawing nearer from afar and backing off
// from close by.
Vector3 AutoPilot::CombatCourse(const HeroTank& hero, const BaseTank& enemy) {
  if (circleFor_ <= 0) {
    circleSign_ = Chance(0, 1) < 0.5f ? -1.0f : 1.0f;
    circleFor_ = Chance(kShortestCircle, kLongestCircle);
  }
  Vector3 toward = Flat(enemy.transform().position() - hero.transform().position());
  float distance = toward.magnitude();
  if (distance < 1e-3f) return {};
  toward = toward / distance;
  Vector3 around = Vector3{-toward.z, 0, toward.x} * circleSign_;
  // Slow shells give a wandering enemy time to leave where they land: those are lobbed from nearer.
  float close = hero.isArcing() ? kArcingCloseRange : kCloseRange;
  float engage = hero.isArcing() ? kArcingEngageRange : kEngageRange;
  if (distance < close) return (around * 0.6f - toward * 0.8f).normalized();
  if (distance > engage) return (around * 0.6f + toward * 0.8f).normalized();
  return around;
}

Vector3 AutoPilot::PathCourse(const HeroTank& hero) {
  Vector3 at = Flat(hero.transform().position());
  while (corner_ < path_.corners.size() && Vector3::Distance(at, Flat(path_.corners[corner_])) < kCornerReach) ++corner_;
  if (corner_ >= path_.corners.size()) return {};
  return Flat(path_.corners[corner_] - at).normalized();
}

// A course that runs into a wall turns the other way round the enemy, or slides along the wall.
Vector3 AutoPilot::AvoidWalls(const HeroTank& hero, Vector3 course) {
  if (course.sqrMagnitude() < 1e-6f) return course;
  RaycastHit hit;
  Vector3 origin = hero.transform().position() + Vector3{0, 0.6f, 0};
  if (!PhysicsWorld::Of(world()).Raycast(origin, course, hit, kFeelerLength, sightMask_)) return course;
  if (hit.object && hit.object->GetComponentInParent<BaseTank>()) return course;
  if (target_ && InRange(hero, *target_) && circleFor_ < kLongestCircle - kShortestCircle) {
    // Not again at once: in a corner both ways meet a wall, and the tank would shake between them.
    circleSign_ = -circleSign_;
    circleFor_ = kLongestCircle;
  }
  Vector3 along = Flat(course - hit.normal * Vector3::Dot(course, hit.normal));
  return along.sqrMagnitude() > 1e-4f ? along.normalized() : course;
}

// Enemy shots that would pass close by push the tank aside, off their line.
Vector3 AutoPilot::DodgeShots(const HeroTank& hero, Vector3 course) const {
  Vector3 at = Flat(hero.transform().position());
  Vector3 dodge;
  for (Collider* collider : PhysicsWorld::Of(world()).OverlapSphere(at, kDodgeRadius, shotMask_)) {
    const Rigidbody* body = collider->attachedRigidbody();
    if (!body) continue;
    Vector3 velocity = Flat(body->velocity());
    float speed = velocity.magnitude();
    if (speed < 1) continue;
    Vector3 line = velocity / speed;
    Vector3 offset = at - Flat(body->transform().position());
    float ahead = Vector3::Dot(offset, line);
    if (ahead <= 0) continue;
    Vector3 aside = offset - line * ahead;
    float miss = aside.magnitude();
    if (miss > kDodgeMiss) continue;
    Vector3 away = miss > 1e-3f ? aside / miss : Vector3{-line.z, 0, line.x} * circleSign_;
    dodge = dodge + away * (1 - ahead / kDodgeRadius);
  }
  if (dodge.sqrMagnitude() < 1e-6f) return course;
  // Aside, never back: shells lobbed again and again from one side would otherwise pin the tank
  // against the wall behind it.
  float back = Vector3::Dot(dodge, course);
  if (back < 0) dodge = dodge - course * back;
  if (dodge.sqrMagnitude() < 1e-6f) return course;
  return (course * 0.3f + dodge.normalized()).normalized();
}

// Mines and barrels go off under the tank or beside it: the course bends away from those near.
Vector3 AutoPilot::AvoidDangers(const HeroTank& hero, Vector3 course) const {
  Vector3 at = Flat(hero.transform().position());
  Vector3 bent = course;
  for (Collider* collider : PhysicsWorld::Of(world()).OverlapSphere(at, kDangerRadius)) {
    const Rigidbody* body = collider->attachedRigidbody();
    const Object& thing = body ? body->object() : collider->object();
    if (!body || !body->isKinematic || !Breakable(thing) || thing.GetComponent<BaseTank>()) continue;
    Vector3 away = at - Flat(thing.transform().position());
    float distance = away.magnitude();
    if (distance < 1e-3f) continue;
    Vector3 push = away / distance * ((kDangerRadius - distance) / kDangerRadius * kDangerWeight);
    // Sideways only, while going somewhere: a mine field is crossed between the mines, not fled.
    if (course.sqrMagnitude() > 1e-6f) push = push - course * Vector3::Dot(push, course);
    bent = bent + push;
  }
  return bent.sqrMagnitude() > 1 ? bent.normalized() : bent;
}

// Pressed against something for a while: back away sideways and look at the arena afresh.
void AutoPilot::WatchProgress(const HeroTank& hero, Vector3 course, float delta) {
  Vector3 at = Flat(hero.transform().position());
  if (course.sqrMagnitude() < 1e-6f || Vector3::Distance(at, progressMark_) > kStuckDistance) {
    progressMark_ = at;
    progressFor_ = 0;
    return;
  }
  progressFor_ += delta;
  if (progressFor_ < kStuckSeconds || unstickFor_ > 0) return;
  float side = Chance(0, 1) < 0.5f ? -1.0f : 1.0f;
  unstickCourse_ = (Vector3{-course.z, 0, course.x} * side - course * 0.7f).normalized();
  unstickFor_ = kUnstickSeconds;
  progressFor_ = 0;
  replanIn_ = 0;
}

// The controls' axis is the screen's: x right (world +Z), y up (world −X).
void AutoPilot::Drive(HeroTank& hero, Vector3 course) { hero.MoveTo({course.z, -course.x}); }

void AutoPilot::AimAndFire(HeroTank& hero, float delta) {
  const BaseTank* enemy = target_.get();
  if (enemy && InRange(hero, *enemy)) {
    Vector3 point = Lead(hero, *enemy);
    TurnTurret(hero, point - hero.transform().position(), delta);
    FireAt(hero, point);
    return;
  }
  if (Object* wall = BreakableAhead(hero)) {
    Vector3 point = wall->transform().position();
    TurnTurret(hero, point - hero.transform().position(), delta);
    FireAt(hero, point);
    return;
  }
  // Nothing to shoot: look where the way goes, or at the enemy it leads to.
  Vector3 look = enemy ? enemy->transform().position() - hero.transform().position() : Vector3{-1, 0, 0};
  TurnTurret(hero, look, delta);
}

// Where a moving enemy will be when the shot gets there, reckoned at the usual shot speeds.
Vector3 AutoPilot::Lead(const HeroTank& hero, const BaseTank& enemy) const {
  Vector3 at = enemy.transform().position();
  if (!enemy.rigBody) return at;
  float speed = hero.isArcing() ? kArcingShotSpeed : kStraightShotSpeed;
  float flight = Vector3::Distance(Flat(hero.transform().position()), Flat(at)) / speed;
  return at + Flat(enemy.rigBody->velocity()) * flight;
}

Object* AutoPilot::BreakableAhead(const HeroTank& hero) const {
  if (corner_ >= path_.corners.size()) return nullptr;
  Vector3 origin = Muzzle(hero);
  Vector3 direction = path_.corners[corner_] - origin;
  direction.y = 0;
  RaycastHit hit;
  if (!PhysicsWorld::Of(world()).Raycast(origin, direction, hit, kLookAhead, sightMask_)) return nullptr;
  if (!hit.object || hit.rigidbody || !Breakable(*hit.object)) return nullptr;
  return hit.object;
}

// The turret swings toward `toward` (a world direction) at a steady rate.
void AutoPilot::TurnTurret(HeroTank& hero, Vector3 toward, float delta) {
  toward = Flat(toward);
  if (toward.sqrMagnitude() < 1e-6f) return;
  float wanted = ScreenDegrees(toward);
  if (!aimKnown_) {
    aimDegrees_ = hero.angleTower + 90;
    aimKnown_ = true;
  }
  float step = kTurretDegreesPerSecond * delta;
  float left = DeltaDegrees(aimDegrees_, wanted);
  aimDegrees_ += std::clamp(left, -step, step);
  hero.CalculateAngleTower(AlongAim(hero), false);
}

Vector2 AutoPilot::AlongAim(const HeroTank& hero) const {
  Vector2 tank = ScreenAim::ScreenPoint(world(), hero.transform().position());
  float radians = aimDegrees_ * kDegToRad;
  return {tank.x + std::cos(radians) * kAimPixels, tank.y + std::sin(radians) * kAimPixels};
}

// Fires once the turret is on the point and a reload slot is free; the arcing weapons land on the
// point's ground spot.
void AutoPilot::FireAt(HeroTank& hero, Vector3 point) {
  Vector3 toward = Flat(point - hero.transform().position());
  if (std::fabs(DeltaDegrees(aimDegrees_, ScreenDegrees(toward))) > kAimTolerance) return;
  if (!hero.IsAccessShoot(false)) return;
  if (hero.isArcing()) {
    hero.CalculateAngleTower(ScreenAim::ScreenPoint(world(), {point.x, 0, point.z}), true);
    return;
  }
  hero.CalculateAngleTower(AlongAim(hero), true);
}

float AutoPilot::Chance(float least, float most) { return world().random().Range(least, most); }

}  // namespace grombolt

/*
 * Flies a shell by setting its position each frame from a routine, not by physics forces. Shoot
 * fixes the landing point, starts the routine and places the marker; the first contact deals any
 * tank damage and calls the virtual EndMoveToPosition, where a subclass can change what is left
 * behind. StopFlight ends the routine and shuts out later contacts.
 */
#include "game/projectiles/BulletCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/battle/BaseTank.h"
#include "platform/schema.h"

namespace grombolt {

void BulletCurve::Describe(ComponentKind& kind) {
  BaseBullet::Describe(kind);
  kind.Field("speed", &BulletCurve::speed)
      .Field("maxHeight", &BulletCurve::maxHeight)
      .Field("explosionPrefab", &BulletCurve::explosionPrefab)
      .Field("targetMarker", &BulletCurve::targetMarker);
}

void BulletCurve::SetLayer(bool isHero) { SetNamedLayer(object(), isHero ? "BulletHeroCurve" : "BulletEnemyCurve"); }

void BulletCurve::SetNamedLayer(Object& target, const char* name) {
  int layer = world().project().LayerIndex(name);
  if (layer >= 0) target.SetLayer(layer);
}

void BulletCurve::Shoot(Vector3 position) {
  Vector3 shell = transform().position();
  finishPosition_ = position;
  float d = Vector3::Distance(shell, position);
  // The distance includes height, but the push is horizontal. From (0, 0, 0) a target at (0.5, 0,
  // 0) becomes (2, 0, 0), flown in 2 / 6 of a second at speed 6. A target straight below has angle
  // 0 and is pushed along +x.
  if (d < kMinDistance) {
    float angle = std::atan2(position.z - shell.z, position.x - shell.x);
    finishPosition_ = {shell.x + kMinDistance * std::cos(angle), position.y, shell.z + kMinDistance * std::sin(angle)};
    d = kMinDistance;
  }
  fly_ = StartRoutine(MoveToPosition(transform(), finishPosition_, d / speed));
  if (targetMarker) {
    float y = targetMarker.root()->transform().position().y;
    marker_ = world().Spawn(targetMarker, {finishPosition_.x, y, finishPosition_.z}, Quaternion::identity());
  }
}

// Along the straight line, lifted by a half sine: `maxHeight` above it at half time, back on it at
// the target, then on past the target and below the line until the ground stops it.
Routine BulletCurve::MoveToPosition(Transform& moved, Vector3 position, float timeToMove) {
  Vector3 start = moved.position();
  float t = 0;
  while (t < kFlightEnd) {
    t += world().time().deltaTime() / timeToMove;
    // Both branches meet at the target when t is 1. At t = 1.25 the shell is a quarter of the path
    // beyond it, and with a height of 4 the sine puts it about 2.83 below the line.
    Vector3 p = t < 1 ? start + (position - start) * std::clamp(t, 0.0f, 1.0f)
                      : position + (position - start) * std::clamp(t - 1, 0.0f, 1.0f);
    p.y += std::sin(std::numbers::pi_v<float> * t) * maxHeight;
    moved.SetPosition(p);
    co_await NextFrame();
  }
}

void BulletCurve::ContactBegin(const Contact& contact) {
  if (waitDestroy_) return;
  if (IsTank(*contact.object)) {
    if (BaseTank* tank = LastEnabledTank(*contact.object)) tank->TakeDamage(damage, this);
  }
  EndMoveToPosition();
}

void BulletCurve::EndMoveToPosition() {
  if (Object* explosion = SpawnBelow(explosionPrefab)) {
    // The player's blast must not hurt the player, whatever its template says.
    if (object().layer() == world().project().LayerIndex("BulletHeroCurve")) SetNamedLayer(*explosion, "BulletHero");
  }
  // The shell stays in the world for another half second, so its routine must stop here or it
  // would go on moving.
  StopFlight();
  world().Destroy(object(), kRemoveSeconds);
}

void BulletCurve::StopFlight() {
  StopRoutine(fly_);
  waitDestroy_ = true;
  RemoveMarker();
}

// Covers a shell removed without any contact; after a normal landing the marker reference is
// already empty and this does nothing.
void BulletCurve::Destroyed() { RemoveMarker(); }

void BulletCurve::RemoveMarker() {
  if (marker_) world().Destroy(*marker_);
  marker_ = {};
}

Object* BulletCurve::SpawnBelow(const Template& source) {
  if (!source) return nullptr;
  Vector3 shell = transform().position();
  float y = source.root()->transform().position().y;
  return world().Spawn(source, {shell.x, y, shell.z}, Quaternion::identity());
}

}  // namespace grombolt

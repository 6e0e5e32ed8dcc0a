/*
 * Throws a ball with a single push and leaves its path to the rigidbody, adding a downward push
 * every physics step. A tank hit explodes it at once, while other contacts start a delay; both
 * ways meet in Boom, which acts once.
 */
#include "game/projectiles/BulletFireBall.h"

#include <cmath>

#include "game/battle/BaseTank.h"
#include "platform/physics.h"
#include "platform/schema.h"

namespace grombolt {

void BulletFireBall::Describe(ComponentKind& kind) {
  BaseBullet::Describe(kind);
  kind.Field("speed", &BulletFireBall::speed)
      .Field("height", &BulletFireBall::height)
      .Field("delayBoom", &BulletFireBall::delayBoom)
      .Field("explosionPrefab", &BulletFireBall::explosionPrefab);
}

// The larger horizontal component of the direction is ±1, so the throw's range grows with the
// distance while its height stays in proportion.
Vector3 BulletFireBall::ThrowForce(Vector3 from, Vector3 to, float speed, float height) {
  float dx = to.x - from.x;
  float dz = to.z - from.z;
  float hx = 0;
  float hz = 0;
  // From (0, 0, 0) to (3, 0, 4) the z part is larger, so hz is 1 and hx is 0.75. With speed 6 and
  // height 2, k is 5 * 6 * 2 = 60 and the push is (45, 120, 60).
  if (std::abs(dx) > std::abs(dz)) {
    hx = dx >= 0 ? 1.0f : -1.0f;
    hz = dz / std::abs(dx);
  } else if (dz != 0) {
    hz = dz >= 0 ? 1.0f : -1.0f;
    hx = dx / std::abs(dz);
  }
  float k = Vector3::Distance(from, to) * speed * height;
  return {hx * k, height * k, hz * k};
}

void BulletFireBall::Shoot(Vector3 position) { Push(ThrowForce(transform().position(), position, speed, height)); }

void BulletFireBall::PhysicsStep() {
  RotateBullet();
  // Replaces the base step, so RotateBullet has to be called here; speed 6 and height 2 pull down
  // with a force of 12.
  Push({0, -speed * height, 0});
}

void BulletFireBall::Push(Vector3 force) {
  if (auto* body = GetComponent<Rigidbody>()) body->AddForce(force, ForceMode::Force);
}

void BulletFireBall::ContactBegin(const Contact& contact) {
  if (exploded_) return;
  const Object& other = *contact.object;
  if (IsTank(other)) {
    if (BaseTank* tank = LastEnabledTank(other)) tank->TakeDamage(damage, this);
    Boom();
    return;
  }
  // Each further contact starts another timer, but the earliest one sets off the blast and Boom
  // ignores the rest.
  StartRoutine(BoomAfter(delayBoom));
  AddEffectShotWall();
}

Routine BulletFireBall::BoomAfter(float seconds) {
  co_await Seconds(seconds);
  Boom();
}

void BulletFireBall::Boom() {
  if (exploded_) return;
  exploded_ = true;
  if (explosionPrefab) {
    Vector3 p = transform().position();
    Vector3 at{p.x, explosionPrefab.root()->transform().position().y, p.z};
    // The blast takes the ball's layer and so stays on the shooter's side.
    if (Object* blast = world().Spawn(explosionPrefab, at, Quaternion::identity())) blast->SetLayer(object().layer());
  }
  world().Destroy(object());
}

}  // namespace grombolt

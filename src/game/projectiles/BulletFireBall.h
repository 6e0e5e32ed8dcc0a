#pragma once

#include "game/projectiles/BaseBullet.h"

namespace grombolt {

// A ball lobbed high toward a ground point: it rolls and bounces under an extra downward pull and
// blows up on the first tank it hits, or `delayBoom` seconds after it first touches anything else.
class BulletFireBall : public BaseBullet {
 public:
  static void Describe(ComponentKind& kind);
  // The one-step push that throws a ball at `from` toward `to`. A point straight below or above has
  // no horizontal direction, so the ball is then thrown straight up and comes down where it was.
  static Vector3 ThrowForce(Vector3 from, Vector3 to, float speed, float height);

  float speed = 6;
  float height = 2;
  float delayBoom = 5;
  Template explosionPrefab;

  void Shoot(Vector3 position) override;
  void PhysicsStep() override;
  void ContactBegin(const Contact& contact) override;
  void Boom();

 private:
  Routine BoomAfter(float seconds);
  void Push(Vector3 force);

  bool exploded_ = false;
};

}  // namespace grombolt

#include "game/projectiles/Bullet.h"

#include "game/battle/BaseTank.h"
#include "platform/render.h"
#include "platform/schema.h"

namespace grombolt {

void Bullet::Describe(ComponentKind& kind) {
  BaseBullet::Describe(kind);
  kind.Field("speed", &Bullet::speed)
      .Field("countContactWithWalls", &Bullet::countContactWithWalls)
      .Field("individualPrefabHitWall", &Bullet::individualPrefabHitWall);
}

void Bullet::Start() {
  rigBody = GetComponent<Rigidbody>();
  currentVelocity = transform().right() * speed;
  SetVelocity(currentVelocity);
}

void Bullet::SetVelocity(Vector3 velocity) {
  if (rigBody) rigBody->SetVelocity(velocity);
}

void Bullet::Frame() {
  if (!stopped_) KeepSpeed();
}

void Bullet::StandStill() {
  stopped_ = true;
  SetVelocity(Vector3::zero());
  if (rigBody) rigBody->SetKinematic(true);
}

// Glancing contacts slow a shell down; it picks its launch speed up again in its new direction.
void Bullet::KeepSpeed() {
  if (!rigBody) return;
  Vector3 velocity = rigBody->velocity();
  float current = velocity.magnitude();
  if (startBulletSpeed_ == 0) startBulletSpeed_ = current;
  if (current >= kSlowedShare * startBulletSpeed_) return;
  Vector3 direction = current > 1e-5f ? velocity / current : Vector3::zero();
  rigBody->SetVelocity(direction * startBulletSpeed_);
}

BaseTank* Bullet::FirstTank(const Object& other) { return other.GetComponent<BaseTank>(); }

void Bullet::ContactBegin(const Contact& contact) {
  if (stopped_) return;
  const Object& other = *contact.object;
  if (RepeatsThisStepsWallHit(contact)) return;
  if (IsTank(other)) {
    if (BaseTank* tank = LastEnabledTank(other)) tank->TakeDamage(damage, this);
    StopShot();
  } else if (!IsRockOrBarrel(other)) {
    countContactWithWalls -= 1;
    if (countContactWithWalls >= 0) {
      Bounce(contact);
    } else {
      StopShot();
    }
  } else {
    StopShot();
  }
  SpawnHitEffect();
}

// Where wall boxes meet, one hit begins a contact with each box in the same step, and each box's
// rounded edge leans its normal toward its own end. Contacts whose normals nearly agree are one
// hit: it uses up one bounce, and the shot leaves off the mean of their normals, which is the
// face's. Faces that disagree, as the two of a corner do, are separate hits.
bool Bullet::RepeatsThisStepsWallHit(const Contact& contact) {
  const Object& other = *contact.object;
  if (IsTank(other) || IsRockOrBarrel(other)) return false;
  if (contact.points.empty()) return false;
  std::uint64_t step = time().physicsStepCount();
  if (wallHitStep_ != step) {
    wallHitStep_ = step;
    courseBeforeWallHit_ = currentVelocity;
    wallHits_.clear();
  } else if (stopped_) {
    return true;
  }
  Vector3 n = FacingNormal(contact, courseBeforeWallHit_);
  for (Vector3& hit : wallHits_) {
    if (Vector3::Dot(hit.normalized(), n) > kSameFace) {
      hit += n;
      ReflectOffThisStepsHits();
      return true;
    }
  }
  // A face the shot is already leaving, touched just after a bounce off its neighbour, is no hit.
  return Vector3::Dot(currentVelocity, FacingNormal(contact, currentVelocity)) > 0;
}

Vector3 Bullet::FacingNormal(const Contact& contact, Vector3 course) {
  Vector3 best = contact.points.front().normal;
  for (const ContactPoint& point : contact.points) {
    if (Vector3::Dot(course, point.normal) < Vector3::Dot(course, best)) best = point.normal;
  }
  return best;
}

void Bullet::Bounce(const Contact& contact) {
  if (contact.points.empty()) return;
  wallHits_.push_back(FacingNormal(contact, courseBeforeWallHit_));
  ReflectOffThisStepsHits();
}

// The course before this step's hits mirrored on each of them in turn, so a contact found later in
// the same step corrects a bounce instead of adding to it.
void Bullet::ReflectOffThisStepsHits() {
  currentVelocity = courseBeforeWallHit_;
  for (Vector3 hit : wallHits_) {
    Vector3 n = hit.normalized();
    currentVelocity -= 2 * Vector3::Dot(currentVelocity, n) * n;
  }
  SetVelocity(currentVelocity);
}

void Bullet::StopShot() {
  StandStill();
  HideSprite();
  world().Destroy(object(), kStopSeconds);
}

void Bullet::HideSprite() {
  if (auto* sprite = object().GetComponentInChildren<SpriteRenderer>()) sprite->SetEnabled(false);
}

void Bullet::SpawnHitEffect() {
  if (individualPrefabHitWall) {
    SpawnEffect(individualPrefabHitWall, Quaternion::identity(), kWallEffectSeconds);
  } else {
    AddEffectShotWall();
  }
}

}  // namespace grombolt

/*
 * Uses the wall handling of Bullet but ends in a burst that the disc already carries. Contacts and
 * the timer set in Shoot both lead to Boom, which wakes the carried object and removes the disc.
 */
#include "game/projectiles/BulletFrisbee.h"

#include "game/battle/BaseTank.h"
#include "platform/schema.h"

namespace grombolt {

void BulletFrisbee::Describe(ComponentKind& kind) {
  Bullet::Describe(kind);
  kind.Field("delayBoom", &BulletFrisbee::delayBoom)
      .Field("prefabBoom", &BulletFrisbee::prefabBoom_)
      .Field("prefabHitWall", &BulletFrisbee::prefabHitWall_);
}

void BulletFrisbee::Shoot(Vector3 position) {
  (void)position;
  Schedule("Boom", delayBoom, [this] { Boom(); });
}

void BulletFrisbee::ContactBegin(const Contact& contact) {
  const Object& other = *contact.object;
  // This comes before the countdown so that one hit on two adjoining wall boxes costs one bounce.
  if (RepeatsThisStepsWallHit(contact)) return;
  if (IsTank(other)) {
    if (BaseTank* tank = FirstTank(other)) tank->TakeDamage(damage, this);
    Boom();
  } else if (IsRockOrBarrel(other)) {
    Boom();
  } else if (--countContactWithWalls < 0) {
    // Starting from 1, the first wall leaves 0 and bounces, and the second gives -1 and ends here.
    StandStill();
    HideSprite();
    Boom();
  } else {
    Bounce(contact);
  }
  SpawnLargeHitEffect();
}

void BulletFrisbee::SpawnLargeHitEffect() {
  if (Object* effect = SpawnEffect(prefabHitWall_, Quaternion::identity(), kWallEffectSeconds)) {
    ScaleTree(effect->transform(), kHitEffectScale);
  }
}

void BulletFrisbee::ScaleTree(Transform& root, float factor) {
  root.SetLocalScale(root.localScale() * factor);
  for (Transform* child : root.children()) ScaleTree(*child, factor);
}

void BulletFrisbee::Boom() {
  if (object().isDestroying()) return;
  if (prefabBoom_) {
    // The burst is detached before the disc is destroyed, so it does not go with its parent.
    prefabBoom_->transform().SetParent(nullptr, true);
    prefabBoom_->SetActive(true);
  }
  world().Destroy(object());
}

}  // namespace grombolt

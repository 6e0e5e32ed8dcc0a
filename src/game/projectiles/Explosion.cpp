/*
 * Turns overlaps into delayed damage: each listener caught by the trigger gets its own routine,
 * which waits, hurts it and books the removal of the blast. Start runs the same routine with no
 * listener, so a blast that catches nothing is removed too.
 */
#include "game/projectiles/Explosion.h"

#include "game/campaign/OthersManager.h"
#include "game/frontend/SoundManager.h"
#include "platform/schema.h"

namespace grombolt {

void Explosion::Describe(ComponentKind& kind) {
  kind.Field("damage", &Explosion::damage)
      .Field("duration", &Explosion::duration)
      .Field("delay", &Explosion::delay)
      .Field("explosionSound", &Explosion::explosionSound);
}

void Explosion::Start() {
  // The run without a victim comes due before any other, so the blast always ends on time.
  StartRoutine(ExplosionDamage(nullptr));
  collider_ = GetComponent<Collider>();
  PlayBang();
}

void Explosion::PlayBang() const {
  if (OthersManager::instance && OthersManager::instance->info.isSound && SoundManager::instance) {
    SoundManager::instance->PlaySound(explosionSound, 1);
  }
}

void Explosion::TriggerBegin(Collider& other) {
  if (other.isTrigger) return;
  auto* listener = other.object().GetComponent<ExplosionListener>();
  // The reference needs the component behind the listener to tell whether it still exists after
  // the delay.
  auto* owner = dynamic_cast<Component*>(listener);
  if (!owner) return;
  Schedule("DisabledCollider", kColliderSeconds, [this] { DisabledCollider(); });
  StartRoutine(ExplosionDamage(Ref<ExplosionListener>(listener, *owner)));
}

void Explosion::DisabledCollider() {
  if (collider_) collider_->SetEnabled(false);
}

Routine Explosion::ExplosionDamage(Ref<ExplosionListener> expl) {
  co_await Seconds(delay);
  if (expl) expl->ExplosionDamage(damage);
  // The duration counts from the end of the delay: 0.05 and 3 seconds give about 3.05 in all.
  world().Destroy(object(), duration);
}

}  // namespace grombolt

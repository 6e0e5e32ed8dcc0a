#pragma once

#include "game/battle/ExplosionListener.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace grombolt {

// A short-lived blast volume: every tank, barrel, mine or tile that enters it is hurt a moment
// later, and the volume closes shortly after it first catches something, so one blast is one hit.
class Explosion : public Component {
 public:
  static constexpr float kColliderSeconds = 0.4f;

  static void Describe(ComponentKind& kind);

  int damage = 10;
  float duration = 3;
  float delay = 0.05f;
  AudioClip explosionSound;

  void Start() override;
  void TriggerBegin(Collider& other) override;
  void DisabledCollider();

 private:
  // Hurts `expl` (when given and still there) after the delay, then lets the blast end.
  Routine ExplosionDamage(Ref<ExplosionListener> expl);
  void PlayBang() const;

  Ref<Collider> collider_;
};

}  // namespace grombolt

#pragma once

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace grombolt {

// One of a pair of teleports: the player's tank driving into it comes out of the other one, which
// does not send it straight back and rests a moment before it sends anything on.
class Teleport : public Component {
 public:
  static constexpr float kSoundVolume = 1;

  static void Describe(ComponentKind& kind);

  Ref<Teleport> linkTeleport;
  Ref<ParticleSystem> particleIn;
  Ref<ParticleSystem> particleOut;
  AudioClip teleportSound;
  float cooldownTime = 1;
  // A tank arrived here less than `cooldownTime` ago.
  bool cooldown = false;
  // The next arrival here is the tank just put inside: it is not to be sent on.
  bool ignoreTrigger = false;

  void TriggerBegin(Collider& other) override;
  void TeleportIn(Collider& col);
  void TeleportOut();
  void EndCooldown() { cooldown = false; }

 private:
  void PlayLeaving() const;
  static void Replay(const Ref<ParticleSystem>& effect);
};

}  // namespace grombolt

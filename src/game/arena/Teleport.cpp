#include "game/arena/Teleport.h"

#include "game/battle/GameManager.h"
#include "game/coop/BotTank.h"
#include "game/frontend/SoundManager.h"
#include "platform/schema.h"

namespace grombolt {

void Teleport::Describe(ComponentKind& kind) {
  kind.Field("linkTeleport", &Teleport::linkTeleport)
      .Field("particleIn", &Teleport::particleIn)
      .Field("particleOut", &Teleport::particleOut)
      .Field("teleportSound", &Teleport::teleportSound)
      .Field("cooldownTime", &Teleport::cooldownTime);
}

void Teleport::TriggerBegin(Collider& other) {
  if (!other.bodyObject().CompareTag("Hero")) return;
  if (!ignoreTrigger) {
    TeleportIn(other);
    // The far end starts its arrival and its rest even when nothing was moved (this end resting).
    if (linkTeleport) linkTeleport->TeleportOut();
  }
  ignoreTrigger = false;
}

// In co-op the bot partner is asked before the move whether it may take this teleport, and told
// after another tank's move where its partner went in; without a bot there is nothing to ask.
void Teleport::TeleportIn(Collider& col) {
  if (!linkTeleport || cooldown) return;
  Object& tank = col.bodyObject();
  BotTank* bot = GameManager::botTank.get();
  const bool isBot = bot && &bot->object() == &tank;
  const Vector3 here = transform().position();
  if (isBot) {
    if (!bot->CanTeleport(here)) return;
    // The agent would pull the bot back to where it stood.
    if (bot->agent) bot->agent->SetEnabled(false);
  }
  Transform& entering = tank.transform();
  Vector3 exit = linkTeleport->transform().position();
  entering.SetPosition({exit.x, entering.position().y, exit.z});
  if (bot && !isBot) bot->SetTeleportPosition(here);
  PlayLeaving();
}

void Teleport::TeleportOut() {
  ignoreTrigger = true;
  Replay(particleOut);
  cooldown = true;
  Schedule("EndCooldown", cooldownTime, [this] { EndCooldown(); });
}

void Teleport::PlayLeaving() const {
  if (SoundManager::instance) SoundManager::instance->PlaySound(teleportSound, kSoundVolume);
  Replay(particleIn);
}

void Teleport::Replay(const Ref<ParticleSystem>& effect) {
  if (!effect) return;
  effect->Clear();
  effect->Play();
}

}  // namespace grombolt

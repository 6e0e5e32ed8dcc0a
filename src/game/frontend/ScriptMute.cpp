/*
 * Copies the effects source's mute once, before playback begins; without a SoundManager or a
 * source of its own, it plays nothing.
 */
#include "game/frontend/ScriptMute.h"

#include "game/frontend/SoundManager.h"
#include "platform/schema.h"

namespace grombolt {

void ScriptMute::Describe(ComponentKind& kind) { kind.Field("audioSource", &ScriptMute::audioSource); }

void ScriptMute::Start() {
  SoundManager* sound = SoundManager::instance.get();
  if (!audioSource || !sound) return;
  if (sound->soundSource) audioSource->mute = sound->soundSource->mute;
  audioSource->Play();
}

}  // namespace grombolt

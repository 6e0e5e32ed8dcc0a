/*
 * Starts sounds in the world's Audio and keeps a voice handle for each: one for the clip, and a
 * list for one-shots with their volume scales. LateFrame pushes the current volume and mute to
 * those voices, so a changed field reaches playing sounds then. Without an Audio in the world,
 * playing and stopping return early and isPlaying is false.
 */
#include "media/audio/AudioSource.h"

#include <algorithm>

#include "engine/ComponentKind.h"
#include "media/audio/AudioFields.h"

namespace grombolt {

void AudioSource::Describe(ComponentKind& kind) {
  kind.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("playOnStart", &AudioSource::playOnStart)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}

void AudioSource::Start() {
  if (playOnStart) Play();
}

void AudioSource::Play() {
  Audio* audio = Audio::Find(world());
  if (!audio) return;
  // main_ holds one handle, so overwriting it first would leave a looping clip that Stop could no
  // longer reach.
  audio->Stop(main_);
  main_ = audio->Play(clip, Loudness(1), loop);
}

void AudioSource::Stop() {
  Audio* audio = Audio::Find(world());
  if (!audio) return;
  audio->Stop(main_);
  main_ = 0;
  for (const auto& [voice, scale] : oneShots_) audio->Stop(voice);
  oneShots_.clear();
}

void AudioSource::PlayOneShot(AudioClip oneShot, float volumeScale) {
  Audio* audio = Audio::Find(world());
  if (!audio || !oneShot) return;
  // The scale is kept for LateFrame to multiply again: volume 0.5 and scale 0.5 play at 0.25.
  oneShots_.emplace_back(audio->Play(oneShot, Loudness(volumeScale), false), volumeScale);
}

bool AudioSource::isPlaying() const {
  const Audio* audio = Audio::Find(world());
  if (!audio) return false;
  return audio->IsPlaying(main_) ||
         std::any_of(oneShots_.begin(), oneShots_.end(), [audio](const auto& shot) { return audio->IsPlaying(shot.first); });
}

void AudioSource::LateFrame() {
  Audio* audio = Audio::Find(world());
  if (!audio) return;
  audio->SetVolume(main_, Loudness(1));
  // Ended one-shots go first, or the list would grow with each effect.
  std::erase_if(oneShots_, [audio](const auto& shot) { return !audio->IsPlaying(shot.first); });
  for (const auto& [voice, scale] : oneShots_) audio->SetVolume(voice, Loudness(scale));
}

void AudioSource::BecameInactive() { Stop(); }

}  // namespace grombolt

#pragma once

#include <utility>
#include <vector>

#include "engine/Component.h"
#include "media/audio/Audio.h"
#include "media/audio/AudioClip.h"

namespace grombolt {

class ComponentKind;

// Plays its clip (music, an engine hum) and any number of one-shot effects on top. Volume and mute
// apply to every sound of the source at once, also to those already playing; a muted source still
// plays, silently, so turning the sound back on resumes mid-way.
class AudioSource : public Component {
 public:
  static void Describe(ComponentKind& kind);

  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  void PlayOneShot(AudioClip oneShot, float volumeScale = 1);
  // True while the clip or a one-shot plays.
  bool isPlaying() const;

  void Start() override;
  void LateFrame() override;
  void BecameInactive() override;

  AudioClip clip;
  float volume = 1;
  bool loop = false;
  bool mute = false;
  bool playOnStart = false;

 private:
  float Loudness(float scale) const { return mute ? 0 : volume * scale; }

  Audio::Voice main_ = 0;
  std::vector<std::pair<Audio::Voice, float>> oneShots_;
};

}  // namespace grombolt

#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"

namespace grombolt {

class SoundSettings;

// The game's sound player: the music of menus and battles on one source, every effect as a
// one-shot on another. The first one made lives for the whole run; later copies remove themselves.
// The switches come from the world's SoundSettings; without one, music and effects stay silent.
class SoundManager : public Component {
 public:
  static constexpr float kEndSoundVolume = 0.7f;

  static Ref<SoundManager> instance;

  static void Describe(ComponentKind& kind);

  AudioClip menusBackgroundMusic;
  std::vector<AudioClip> gameBackgroundMusic;
  AudioClip buttonSound;
  AudioClip gameOverSound;
  AudioClip winSound;
  AudioClip explosion;
  Ref<AudioSource> bgMusicSource;
  Ref<AudioSource> soundSource;

  void Created() override;
  void Start() override;

  void PlayMenusBackgroundMusic();
  void StopBackgroundMusic();
  void PlayGameBackgroundMusic();
  void PlayButton();
  void PlayGameOver();
  void PlayWin();
  // Plays whatever the sound switch says: callers check it, and the effects source is muted while it is off.
  void PlaySound(const AudioClip& clip, float volumeScale = 1);
  void Explosion();

 private:
  const SoundSettings* Settings() const;
  void PlayIfSoundOn(const AudioClip& clip, float volumeScale);
  void PlayMusic(const AudioClip& clip);
};

}  // namespace grombolt

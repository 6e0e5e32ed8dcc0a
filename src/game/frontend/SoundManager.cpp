/*
 * Plays music and effects through two sources and keeps one player across scene loads. Created
 * settles which copy stays, and Start begins the menu music. Button, win and game-over sounds ask
 * the sound switch in PlayIfSoundOn first, while Explosion goes straight to PlaySound.
 */
#include "game/frontend/SoundManager.h"

#include "game/frontend/SoundSettings.h"
#include "platform/schema.h"

namespace grombolt {

Ref<SoundManager> SoundManager::instance;

void SoundManager::Describe(ComponentKind& kind) {
  kind.Field("menusBackgroundMusic", &SoundManager::menusBackgroundMusic)
      .Field("gameBackgroundMusic", &SoundManager::gameBackgroundMusic)
      .Field("buttonSound", &SoundManager::buttonSound)
      .Field("gameOverSound", &SoundManager::gameOverSound)
      .Field("winSound", &SoundManager::winSound)
      .Field("explosion", &SoundManager::explosion)
      .Field("bgMusicSource", &SoundManager::bgMusicSource)
      .Field("soundSource", &SoundManager::soundSource);
}

void SoundManager::Created() {
  // A later copy destroys its object and returns before it can replace `instance`, which goes on
  // naming the first.
  if (instance && instance.get() != this) {
    world().Destroy(object());
    return;
  }
  instance = this;
  world().KeepAcrossLoads(object());
}

void SoundManager::Start() { PlayMenusBackgroundMusic(); }

void SoundManager::PlayMenusBackgroundMusic() {
  if (!bgMusicSource) return;
  // A menu track already playing carries on without a restart. A different clip is stopped first,
  // so the check below finds the source idle and starts the menu track.
  if (!(bgMusicSource->clip == menusBackgroundMusic)) {
    bgMusicSource->Stop();
    bgMusicSource->clip = menusBackgroundMusic;
  }
  if (!bgMusicSource->isPlaying()) PlayMusic(menusBackgroundMusic);
}

void SoundManager::StopBackgroundMusic() {
  if (bgMusicSource) bgMusicSource->Stop();
}

void SoundManager::PlayGameBackgroundMusic() {
  // Comes before the switch is read, so the menu music ends even if no battle track follows.
  StopBackgroundMusic();
  const SoundSettings* settings = Settings();
  bool musicOn = settings && settings->isMusicOn();
  if (!musicOn || gameBackgroundMusic.empty()) return;
  // Relies on Range leaving out its upper end: three tracks must give 0, 1 or 2.
  int pick = world().random().Range(0, static_cast<int>(gameBackgroundMusic.size()));
  PlayMusic(gameBackgroundMusic[static_cast<std::size_t>(pick)]);
}

void SoundManager::PlayMusic(const AudioClip& clip) {
  if (!bgMusicSource) return;
  bgMusicSource->clip = clip;
  bgMusicSource->volume = 1;
  bgMusicSource->Play();
}

void SoundManager::PlayButton() { PlayIfSoundOn(buttonSound, 1); }

void SoundManager::PlayGameOver() { PlayIfSoundOn(gameOverSound, kEndSoundVolume); }

void SoundManager::PlayWin() { PlayIfSoundOn(winSound, kEndSoundVolume); }

const SoundSettings* SoundManager::Settings() const { return world().FindFirst<SoundSettings>(); }

void SoundManager::PlayIfSoundOn(const AudioClip& clip, float volumeScale) {
  const SoundSettings* settings = Settings();
  if (settings && settings->isSoundOn()) PlaySound(clip, volumeScale);
}

void SoundManager::PlaySound(const AudioClip& clip, float volumeScale) {
  if (soundSource && clip) soundSource->PlayOneShot(clip, volumeScale);
}

void SoundManager::Explosion() { PlaySound(explosion, 1); }

}  // namespace grombolt

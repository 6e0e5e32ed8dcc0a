/*
 * Plays clips through SDL_mixer and keeps a voice number for each sound, valid with or without a
 * device. SDL_mixer reuses its channels, so channelOwners_ records which voice holds each one, and
 * a voice may touch its channel only while it is the owner. Voices without a channel are timed by
 * the unscaled clock instead. LateFrame forgets the voices that have ended.
 */
#include "media/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"

namespace grombolt {
namespace {

constexpr int kChannels = 32;
constexpr int kFrequency = 44100;
// Sample frames mixed at a time: 1024 at 44100 a second is about 23 ms. Fewer shorten the delay
// before a sound is heard but make dropouts likelier.
constexpr int kChunkSamples = 1024;

// ALSA writes a report to stderr for every device it fails to open, a dozen lines on a machine
// without sound; they are kept in the log file, and one warning tells the player what they mean.
__attribute__((format(printf, 5, 6))) void LogAlsaReport(const char*, int, const char*, int, const char* format, ...) {
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  // Cuts a report off at 511 characters and the terminating zero.
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  Log::Info(std::string("ALSA: ") + text);
}

}  // namespace

void Audio::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

Audio::Audio(const World& world, bool openDevice) : world_(world) {
  if (openDevice) hasDevice_ = OpenDevice();
}

Audio::~Audio() {
  if (!hasDevice_) return;
  // Order matters: playback stops before the chunks it reads are freed, and the chunks are freed
  // while the mixer is still open.
  Mix_HaltChannel(-1);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Audio* Audio::Find(const World& world) { return world.FindSystem<Audio>(); }

bool Audio::OpenDevice() {
  // Set before SDL touches the audio system, so the reports of the first attempt already go to the
  // log.
  snd_lib_error_set_handler(LogAlsaReport);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No audio (") + SDL_GetError() + "): the game is silent");
    return false;
  }
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSamples) != 0) {
    Log::Warning(std::string("No audio device (") + Mix_GetError() + "): the game is silent");
    // Undoes the successful start above; the destructor does nothing when no device was opened.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Sized by the number of channels actually allocated. Owner 0 means none, which works because
  // voice numbers start at 1.
  channelOwners_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)), 0);
  return true;
}

Audio::Voice Audio::Play(const AudioClip& clip, float volume, bool loop) {
  if (!clip) return 0;
  Voice voice = nextVoice_++;
  Playing playing{-1, world_.time().unscaledTimeAsDouble() + clip.length(), loop};
  if (hasDevice_) playing.channel = PlayOnDevice(clip, loop);
  // Overwrites the previous owner, whose voice then counts as ended even if it has not been
  // removed yet.
  if (playing.channel >= 0) channelOwners_[static_cast<std::size_t>(playing.channel)] = voice;
  voices_[voice] = playing;
  // Must follow the two entries above, since SetVolume looks up the voice and its owner. A channel
  // keeps the volume of its last sound, so each new one has to set its own.
  SetVolume(voice, volume);
  return voice;
}

int Audio::PlayOnDevice(const AudioClip& clip, bool loop) {
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return -1;
  // With every channel busy the sound is dropped, but it still counts as playing for its length.
  return Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
}

Mix_Chunk* Audio::ChunkFor(const AudioClip& clip) {
  auto found = chunks_.find(clip.file());
  if (found != chunks_.end()) return found->second.get();
  Mix_Chunk* chunk = Mix_LoadWAV(clip.file().c_str());
  if (!chunk) Log::Error("The sound " + clip.file().string() + " cannot be loaded: " + Mix_GetError());
  // A failed load is stored as null, so the file is tried and the error logged only once.
  return chunks_.emplace(clip.file(), chunk).first->second.get();
}

void Audio::Stop(Voice voice) {
  auto found = voices_.find(voice);
  if (found == voices_.end()) return;
  int channel = found->second.channel;
  // An old voice whose channel has passed to a newer sound must not silence it; only its record is
  // removed.
  if (channel >= 0 && channelOwners_[static_cast<std::size_t>(channel)] == voice) {
    Mix_HaltChannel(channel);
    channelOwners_[static_cast<std::size_t>(channel)] = 0;
  }
  voices_.erase(found);
}

bool Audio::IsPlaying(Voice voice) const {
  auto found = voices_.find(voice);
  if (found == voices_.end()) return false;
  const Playing& playing = found->second;
  if (playing.channel >= 0) {
    return channelOwners_[static_cast<std::size_t>(playing.channel)] == voice && Mix_Playing(playing.channel) != 0;
  }
  // Without a channel, a 2.5 second clip started at 10.0 plays until 12.5, and a looping one until
  // it is stopped.
  return playing.loop || world_.time().unscaledTimeAsDouble() < playing.endsAt;
}

void Audio::SetVolume(Voice voice, float volume) {
  auto found = voices_.find(voice);
  if (found == voices_.end() || found->second.channel < 0) return;
  if (channelOwners_[static_cast<std::size_t>(found->second.channel)] != voice) return;
  // Scales 0 to 1 onto the mixer's 0 to 128, so 0.5 becomes 64; values outside are clamped.
  Mix_Volume(found->second.channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void Audio::LateFrame() {
  std::erase_if(voices_, [this](const auto& entry) { return !IsPlaying(entry.first); });
}

}  // namespace grombolt

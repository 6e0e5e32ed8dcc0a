#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "engine/EngineSystem.h"
#include "media/audio/AudioClip.h"

struct Mix_Chunk;

namespace grombolt {

class World;

// The mixer: plays clips on voices. Without an audio device (headless, or none could be opened)
// every voice is silent but still plays for its clip's length in real time, so whatever waits for
// a sound to end goes on as it would with sound.
class Audio : public EngineSystem {
 public:
  // A playing sound; 0 is none.
  using Voice = std::uint64_t;

  Audio(const World& world, bool openDevice);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  static Audio* Find(const World& world);

  bool hasDevice() const { return hasDevice_; }
  Voice Play(const AudioClip& clip, float volume, bool loop);
  void Stop(Voice voice);
  bool IsPlaying(Voice voice) const;
  void SetVolume(Voice voice, float volume);
  void LateFrame() override;

 private:
  struct Playing {
    int channel = -1;
    double endsAt = 0;
    bool loop = false;
  };
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };

  bool OpenDevice();
  int PlayOnDevice(const AudioClip& clip, bool loop);
  Mix_Chunk* ChunkFor(const AudioClip& clip);

  const World& world_;
  bool hasDevice_ = false;
  Voice nextVoice_ = 1;
  std::map<Voice, Playing> voices_;
  std::vector<Voice> channelOwners_;
  std::map<std::filesystem::path, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
};

}  // namespace grombolt

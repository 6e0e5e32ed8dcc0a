/*
 * Checks the sound files that a synthesiser program writes, and how audio sources play clips. The
 * first tests treat the files as raw bytes: they compare a fresh run with the files in the test
 * sound folder and look at the first and last samples of the music. The source tests load scene
 * text into a world, step its time and ask whether the source is still playing. The last one adds
 * a folder with a malformed file and expects loading to fail.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "MediaWorld.h"
#include "engine/ContentError.h"
#include "media/audio/AudioClip.h"
#include "media/audio/AudioSource.h"
#include "media/audio/SoundFolders.h"

namespace grombolt {
namespace {

namespace fs = std::filesystem;

const char* const kSoundNames[] = {"Shot", "Hit", "Explosion", "Engine", "Button", "Win", "GameOver", "Teleport", "Hide",
                                   "MenuMusic", "BattleMusic1", "BattleMusic2", "BattleMusic3"};

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::int16_t SampleAt(const std::string& wav, std::size_t index) {
  // Skips a 44-byte header, then takes two bytes a sample, low byte first: sample 3 is bytes 50
  // and 51. The casts to unsigned char stop a low byte of 0x80 or more from spreading its sign
  // over the high byte. Bytes 0x2C 0xFF give 0xFF2C, which is -212.
  std::size_t at = 44 + 2 * index;
  return static_cast<std::int16_t>(static_cast<unsigned char>(wav[at]) | (static_cast<unsigned char>(wav[at + 1]) << 8));
}

TEST(SoundSynth, WritesEverySoundTheSameOnEveryRun) {
  fs::path again = fs::temp_directory_path() / "grombolt-soundsynth-again";
  // Files left by an interrupted run could otherwise stand in for ones the program failed to
  // write.
  fs::remove_all(again);
  ASSERT_EQ(std::system((std::string(GROMBOLT_SOUNDSYNTH) + " " + again.string()).c_str()), 0);
  for (const char* name : kSoundNames) {
    std::string built = Bytes(fs::path(GROMBOLT_TEST_SOUND_DIR) / (std::string(name) + ".wav"));
    // A file that cannot be opened reads as an empty string, so without this check two missing
    // files would count as equal.
    ASSERT_GT(built.size(), 44u) << name;
    EXPECT_EQ(built, Bytes(again / (std::string(name) + ".wav"))) << name;
  }
  fs::remove_all(again);
}

TEST(SoundSynth, MusicLoopsAreSecondsLongAndMeetAtTheSeam) {
  for (const char* name : {"MenuMusic", "BattleMusic1", "BattleMusic2", "BattleMusic3"}) {
    std::string wav = Bytes(fs::path(GROMBOLT_TEST_SOUND_DIR) / (std::string(name) + ".wav"));
    std::size_t samples = (wav.size() - 44) / 2;
    EXPECT_GT(samples, 22050u * 3) << name;
    // Silent at both ends, so the jump from the last sample to the first makes no click.
    EXPECT_LT(std::abs(SampleAt(wav, 0)), 300) << name;
    // 300 is under one per cent of the 16-bit peak of 32,767.
    EXPECT_LT(std::abs(SampleAt(wav, samples - 1)), 300) << name;
  }
}

class AudioSourceTest : public ::testing::Test {
 protected:
  MediaWorld media;
};

TEST_F(AudioSourceTest, SilentVoicesPlayForTheLengthOfTheirClip) {
  media.Read(R"([{"name": "Speaker", "components": [{"kind": "AudioSource", "clip": "Explosion"}]}])");
  auto& source = media.Get<AudioSource>("Speaker");
  EXPECT_NEAR(source.clip.length(), 1.0, 1e-3);
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  // The clip lasts one second: still playing at 0.9 s, over by 1.1 s.
  media.StepSeconds(0.9f);
  EXPECT_TRUE(source.isPlaying());
  media.StepSeconds(0.2f);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsCountAsPlayingAndStopEndsThemAll) {
  media.Read(R"([{"name": "Speaker", "components": [{"kind": "AudioSource", "clip": "MenuMusic", "loop": true, "playOnStart": true}]}])");
  auto& source = media.Get<AudioSource>("Speaker");
  media.StepSeconds(0.1f);
  EXPECT_TRUE(source.isPlaying());
  media.StepSeconds(30);
  EXPECT_TRUE(source.isPlaying()) << "a looping clip never ends";
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  // The looping clip was stopped just before, so only the one-shot can make the source count as
  // playing.
  source.PlayOneShot(AudioClip::Named(*media.world, "Shot"), 0.5f);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  // Nothing stops this one: it has to end by itself within 0.3 s.
  source.PlayOneShot(AudioClip::Named(*media.world, "Shot"), 0.5f);
  media.StepSeconds(0.3f);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, MissingOrBrokenClipsFailAtLoadNamingTheFileObjectAndField) {
  fs::path folder = fs::temp_directory_path() / "grombolt-broken-sounds";
  fs::create_directories(folder);
  // The RIFF and WAVE markers stand in their usual places, but no format or data chunk follows
  // them.
  std::ofstream(folder / "Broken.wav") << "RIFF....WAVEjunk";
  *media.world->FindSystem<SoundFolders>() = SoundFolders({GROMBOLT_TEST_SOUND_DIR, folder});
  // "Shoot" is in neither folder, while "Broken" is found but cannot be read as a sound. Both must
  // be reported by file name.
  for (auto [clip, problem] : {std::pair{"Shoot", "Shoot.wav"}, {"Broken", "Broken.wav"}}) {
    try {
      media.Read(std::string(R"([{"name": "Tank", "children": [{"name": "Gun", "components": [{"kind": "AudioSource", "clip": ")") + clip +
                 R"("}]}]}])");
      ADD_FAILURE() << clip << " was accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "inline.json");
      EXPECT_EQ(e.objectPath(), "Tank/Gun");
      EXPECT_EQ(e.field(), "clip");
      EXPECT_NE(e.problem().find(problem), std::string::npos) << e.problem();
    }
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace grombolt

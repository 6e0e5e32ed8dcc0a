/*
 * Checks that the saved sound and music switches reach the audio sources, and that a second sound
 * player gives way to the first. The settings test writes a real settings file into a folder of
 * its own, builds a world on that folder and reads a sound player followed by a settings object.
 * The file must be written before the world is read, since the switches are expected to come from
 * it. The other test reads the same sound player twice and compares the shared instance before and
 * after.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "BattleWorld.h"
#include "game/campaign/OthersManager.h"
#include "game/campaign/SaveFile.h"
#include "game/campaign/SaveFileFormat.h"
#include "game/frontend/SoundManager.h"
#include "media/audio/AudioSource.h"

namespace grombolt {
namespace {

// A bare object without array brackets, so that a test can join it with others. Both sources are
// named by paths inside the fragment itself, so the root must stay "Sound".
constexpr const char* kSoundPlayer = R"({"name": "Sound", "components": [
    {"kind": "SoundManager", "explosion": "Explosion", "buttonSound": "Button",
     "bgMusicSource": {"object": "Sound/Music"}, "soundSource": {"object": "Sound/Effects"}}],
   "children": [{"name": "Music", "components": [{"kind": "AudioSource"}]},
                {"name": "Effects", "components": [{"kind": "AudioSource"}]}]})";

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time from deleting each other's
    // folder.
    folder = std::filesystem::temp_directory_path() / ("grombolt-sound-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  void SaveSettings(bool isSound, bool isMusic) {
    OthersInfo info;
    info.isSound = isSound;
    info.isMusic = isMusic;
    // ASSERT_TRUE returns from the function on failure, which compiles only because this helper
    // returns void.
    ASSERT_TRUE(SaveFile::Write(folder / OthersManager::kFileName, SaveFileFormat::Write(info)));
  }

  std::filesystem::path folder;
};

struct Switches {
  bool isSound;
  bool isMusic;
};

void PrintTo(const Switches& c, std::ostream* out) {
  *out << "sound " << (c.isSound ? "on" : "off") << ", music " << (c.isMusic ? "on" : "off");
}

class SoundSwitchTest : public SoundManagerTest, public ::testing::WithParamInterface<Switches> {};

TEST_P(SoundSwitchTest, LoadedSettingsMuteTheSoundPlayersSourcesAtOnce) {
  SaveSettings(GetParam().isSound, GetParam().isMusic);
  BattleWorld battle(folder);
  // The settings object comes last and no step follows, so the sources must be muted during the
  // read itself, though the sound player was there first.
  battle.Read(std::string("[") + kSoundPlayer + R"(, {"name": "Settings", "components": [{"kind": "OthersManager"}]}])");
  EXPECT_EQ(battle.Get<AudioSource>("Sound/Effects").mute, !GetParam().isSound);
  EXPECT_EQ(battle.Get<AudioSource>("Sound/Music").mute, !GetParam().isMusic);
}

INSTANTIATE_TEST_SUITE_P(Settings, SoundSwitchTest,
                         ::testing::Values(Switches{false, true}, Switches{true, false}, Switches{true, true}),
                         [](const auto& c) {
                           return std::string(c.param.isSound ? "Sound" : "NoSound") + (c.param.isMusic ? "Music" : "NoMusic");
                         });

TEST_F(SoundManagerTest, TheFirstSoundPlayerStaysAndLaterOnesRemoveThemselves) {
  BattleWorld battle;
  battle.Read(std::string("[") + kSoundPlayer + "]");
  SoundManager* first = SoundManager::instance.get();
  battle.Read(std::string("[") + kSoundPlayer + "]");
  // The second player is counted only after a step, which gives its removal time to take effect.
  battle.Step();
  EXPECT_EQ(SoundManager::instance.get(), first);
  EXPECT_EQ(battle.world->FindAll<SoundManager>().size(), 1u);
}

}  // namespace
}  // namespace grombolt

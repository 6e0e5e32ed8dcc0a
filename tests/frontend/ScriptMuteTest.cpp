#include "FrontendWorld.h"
#include "game/frontend/SoundManager.h"
#include "platform/audio.h"

namespace grombolt {
namespace {

using ScriptMuteTest = FrontendTest;

// A hum of the scenery starts with the effects' mute, whichever way the sound switch stands.
TEST_F(ScriptMuteTest, AnObjectsOwnSoundStartsPlayingAsMutedAsTheEffects) {
  for (bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    LaunchToMainMenu();
    if (!soundOn) {
      ASSERT_TRUE(Press("Canvas/PanelMainMenu/Sound"));
    }
    Read(R"([{"name": "Hum", "components": [{"kind": "AudioSource", "clip": "MenuMusic", "playOnStart": false},
                                              {"kind": "ScriptMute", "audioSource": {"object": "Hum", "component": "AudioSource"}}]}])");
    Step();
    const AudioSource& hum = Get<AudioSource>("Hum");
    EXPECT_TRUE(hum.isPlaying());
    EXPECT_EQ(hum.mute, !soundOn);
    EXPECT_EQ(hum.mute, SoundManager::instance->soundSource->mute);
  }
}

}  // namespace
}  // namespace grombolt

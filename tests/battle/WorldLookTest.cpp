/*
 * Builds a small level for Lava and then for Snow, runs it for two frames and compares the running
 * scene with that level's WorldLook component. BattleOf composes the scene text, BattleWorld reads
 * and steps it, and the checks then fetch the sun, camera and music source by object name. Colours
 * are compared with the look itself, while the texture paths and track names are spelled out in
 * the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "BattleWorld.h"
#include "game/frontend/SoundManager.h"
#include "media/audio/AudioSource.h"
#include "media/render/Camera.h"
#include "media/render/Light.h"
#include "game/arena/WorldLook.h"
#include "media/render/MaterialLibrary.h"

namespace grombolt {
namespace {

// What a compiled level of a world holds besides its arena: the shadow changer, the sun, the
// camera, the sound player with music switched on, and the world's look.
std::string BattleOf(const std::string& world) {
  // The raw string is cut in two around the world's name, so "Lava" gives the template
  // "Arena/Worlds/Lava/Look". The sound player refers to its sources by path, so renaming "Sound",
  // "Music" or "Effects" means changing those references too.
  return std::string("[") + kBattleCamera + R"(,
    {"name": "Sun", "components": [{"kind": "Light"}]},
    {"template": "Arena/ShadowChanger"},
    {"name": "Settings", "components": [{"kind": "OthersManager"}]},
    {"name": "Sound", "components": [{"kind": "SoundManager", "menusBackgroundMusic": "MenuMusic",
       "bgMusicSource": {"object": "Sound/Music"}, "soundSource": {"object": "Sound/Effects"}}],
     "children": [{"name": "Music", "components": [{"kind": "AudioSource"}]},
                  {"name": "Effects", "components": [{"kind": "AudioSource"}]}]},
    {"template": "Arena/Worlds/)" + world + R"(/Look"}])";
}

TEST(WorldLook, TheBattleTakesItsWorldsShadowsLightSkyAndMusic) {
  const struct {
    const char* world;
    const char* tracks[2];
  } worlds[] = {{"Lava", {"BattleMusic2", "BattleMusic4"}}, {"Snow", {"BattleMusic3", "BattleMusic5"}}};
  for (const auto& w : worlds) {
    BattleWorld battle;
    battle.Read(BattleOf(w.world));
    battle.Step(2);
    MaterialLibrary& materials = MaterialLibrary::Of(*battle.world);
    EXPECT_EQ(materials.Shared("BarrelShadow").texture, std::string("resources/Textures/Shadows/") + w.world + "/Barrel.png");
    EXPECT_EQ(materials.Shared("RobotShadow").texture, std::string("resources/Textures/Shadows/") + w.world + "/Robot.png");
    const auto& look = battle.Get<WorldLook>("WorldLook");
    EXPECT_EQ(battle.Get<Light>("Sun").ambient, look.ambient) << w.world;
    EXPECT_EQ(battle.Get<Light>("Sun").color, look.sunColor) << w.world;
    EXPECT_EQ(battle.Get<Camera>("Camera").backgroundColor, look.background) << w.world;
    const AudioSource& music = battle.Get<AudioSource>("Sound/Music");
    // Two tracks are accepted for a world, so the test does not depend on which of them was
    // picked.
    EXPECT_TRUE(music.clip.name() == w.tracks[0] || music.clip.name() == w.tracks[1]) << w.world << ": " << music.clip.name();
    EXPECT_TRUE(music.isPlaying()) << w.world;
  }
}

}  // namespace
}  // namespace grombolt

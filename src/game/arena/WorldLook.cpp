#include "game/arena/WorldLook.h"

#include "game/arena/ShadowChanger.h"
#include "game/frontend/SoundManager.h"
#include "platform/render.h"
#include "platform/schema.h"

namespace grombolt {

void WorldLook::Describe(ComponentKind& kind) {
  kind.Field("world", &WorldLook::worldName)
      .Field("music", &WorldLook::music)
      .Field("sunColor", &WorldLook::sunColor)
      .Field("ambient", &WorldLook::ambient)
      .Field("background", &WorldLook::background);
}

void WorldLook::Start() {
  if (ShadowChanger::instance) ShadowChanger::instance->LoadTextures(worldName);
  Light();
  StartRoutine(PlayMusic());
}

void WorldLook::Light() const {
  if (auto* sun = world().FindFirst<grombolt::Light>()) {
    sun->color = sunColor;
    sun->ambient = ambient;
  }
  if (auto* camera = world().FindFirst<Camera>()) camera->backgroundColor = background;
}

// A battle loaded on its own starts its sound player in the same frame, and that one opens with the
// menu music: the world's music waits one frame so that it is what plays.
Routine WorldLook::PlayMusic() {
  co_await NextFrame();
  if (!SoundManager::instance || music.empty()) co_return;
  SoundManager::instance->gameBackgroundMusic = music;
  SoundManager::instance->PlayGameBackgroundMusic();
}

}  // namespace grombolt

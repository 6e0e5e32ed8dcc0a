#pragma once

#include "platform/audio.h"
#include "platform/engine.h"

namespace grombolt {

// A scene object's own sound (a crackling fire, a machine's hum) that stays as silent as the
// effects are: it takes the effects source's mute when it starts playing.
class ScriptMute : public Component {
 public:
  static void Describe(ComponentKind& kind);

  Ref<AudioSource> audioSource;

  void Start() override;
};

}  // namespace grombolt

#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"

namespace grombolt {

// The world a level belongs to, made felt when its battle starts: that world's shadow pictures, its
// sun, ambient light and sky behind the arena, and its own pick of battle music.
class WorldLook : public Component {
 public:
  static void Describe(ComponentKind& kind);

  // "Desert", "Lava", …: the name the shadow pictures are kept under.
  std::string worldName;
  std::vector<AudioClip> music;
  Color sunColor{1, 0.96f, 0.9f, 1};
  Color ambient{0.45f, 0.47f, 0.52f, 1};
  Color background{0.19f, 0.3f, 0.47f, 1};

  void Start() override;

 private:
  void Light() const;
  Routine PlayMusic();
};

}  // namespace grombolt

#pragma once

#include "platform/engine.h"
#include "platform/render.h"

namespace grombolt {

// Drifts the water's texture diagonally, twice as fast along its second axis. The material is
// shared, so every surface that uses it drifts together.
class WaterAnim : public Component {
 public:
  static void Describe(ComponentKind& kind);

  float OffsetX = 0;
  float OffsetY = 0;
  float speed = 0.02f;
  Ref<MeshRenderer> rend;

  void Start() override;
  void Frame() override;
};

}  // namespace grombolt

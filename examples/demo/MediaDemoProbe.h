#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/math/Vector2.h"

namespace grombolt {

class ComponentKind;

// The media demo's reporter: logs where its marker shows on screen, each press of the demo's
// button and every pointer event of its pad, so a run of the real binary can be checked.
class MediaDemoProbe : public Component {
 public:
  static void Describe(ComponentKind& kind);

  void Start() override;
  void ClickPlay();
  void PadDown(Vector2 position);
  void PadDrag(Vector2 position);
  void PadUp(Vector2 position);

  Ref<Object> marker;
  int clicks = 0;
};

}  // namespace grombolt
